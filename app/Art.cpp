/*
 * Paints the game's pictures in code as small RGBA pixel arrays. Colour and noise helpers serve
 * the drawing primitives, the primitives serve one maker per picture, and the build functions
 * store the results in tables. The noise is a hash of position and a fixed seed, so each run
 * yields the same pixels. Primitives overwrite instead of blending, so the order of calls inside a
 * maker decides what is seen. pictures() and menuPictures() each build their table on first use
 * and return that same table afterwards.
 */
#include "app/Art.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <span>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace art {
namespace {

using engine::Sprite;
using engine::SpritePtr;
using Canvas = std::shared_ptr<Sprite>;
using Rgba = uint32_t;

// ---- colours --------------------------------------------------------------

constexpr Rgba rgba(int r, int g, int b, int a = 255) { return Rgba(r) << 24 | Rgba(g) << 16 | Rgba(b) << 8 | Rgba(a); }
// Shift 24 selects red, 16 green, 8 blue and 0 alpha. The shift binds tighter than the mask, so it
// is applied first.
constexpr int chan(Rgba c, int shift) { return int(c >> shift & 0xff); }
constexpr int alphaOf(Rgba c) { return chan(c, 0); }
Rgba withAlpha(Rgba c, int a) { return (c & 0xffffff00u) | Rgba(std::clamp(a, 0, 255)); }

// Rounds to the nearest integer before clamping, so brightening saturates instead of wrapping into
// the next channel: 252 times 1.05 is 264.6, which becomes 255.
int clamp8(float v) { return std::clamp(int(std::lround(v)), 0, 255); }

// Brightness times f, alpha kept.
Rgba shade(Rgba c, float f) {
  return rgba(clamp8(chan(c, 24) * f), clamp8(chan(c, 16) * f), clamp8(chan(c, 8) * f), alphaOf(c));
}

// Blends all four channels, alpha included, so two colours of different opacity also meet halfway
// in opacity. t = 0 gives a and t = 1 gives b; for instance red 96 mixed with white at 0.6 is 96 +
// 159 * 0.6 = 191.4, stored as 191.
Rgba mix(Rgba a, Rgba b, float t) {
  auto lerp = [&](int shift) { return clamp8(chan(a, shift) + (chan(b, shift) - chan(a, shift)) * t); };
  return rgba(lerp(24), lerp(16), lerp(8), lerp(0));
}

// Alpha 0 and colour 0 together. Drawing with it erases, which the makers use to cut holes and
// bites out of a shape.
constexpr Rgba kClear = 0;
constexpr Rgba kWhite = rgba(255, 255, 255);
constexpr Rgba kInk = rgba(24, 20, 18);
constexpr Rgba kDirt = rgba(134, 96, 67);
constexpr Rgba kGrass = rgba(92, 160, 58);
constexpr Rgba kLeaf = rgba(62, 132, 46);
constexpr Rgba kBark = rgba(108, 80, 50);
constexpr Rgba kPlank = rgba(184, 142, 90);
constexpr Rgba kStone = rgba(126, 126, 128);
constexpr Rgba kStem = rgba(104, 72, 42);
constexpr Rgba kPlant = rgba(74, 150, 52);

// ---- deterministic noise ----------------------------------------------------

uint32_t hash(int x, int y, uint32_t seed) {
  // Unsigned arithmetic wraps by definition, so negative coordinates and overflowing products are
  // well defined. Changing a constant or a shift here changes every texture that uses noise.
  uint32_t h = seed * 0x9E3779B9u ^ uint32_t(x) * 0x85EBCA6Bu ^ uint32_t(y) * 0xC2B2AE35u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

// Dropping 8 bits leaves 24, which a float holds exactly. The result is therefore at least 0 and
// strictly below 1, and never rounds up to 1.
float rnd(int x, int y, uint32_t seed) { return float(hash(x, y, seed) >> 8) / 16777216.f; }

// Value noise whose lattice repeats every 16 px, so block textures tile.
float smooth(int x, int y, int cell, uint32_t seed) {
  // A cell of 4 gives 4 lattice points across a block and a cell of 2 gives 8. A cell that does
  // not divide 16 would break the repeat.
  int period = std::max(1, 16 / cell);
  // The double modulo maps negative indices into range as well: with period 4, index -1 becomes 3
  // and index 4 becomes 0. That wrap joins the right edge to the left one and the bottom to the
  // top.
  auto at = [&](int i, int j) { return rnd((i % period + period) % period, (j % period + period) % period, seed); };
  float fx = float(x) / cell, fy = float(y) / cell;
  int ix = int(std::floor(fx)), iy = int(std::floor(fy));
  float tx = fx - ix, ty = fy - iy;
  // Eases the position so the slope is zero at each lattice point, which hides creases between
  // cells: 0.25 becomes 0.0625 * 2.5 = 0.156.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  float top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * tx;
  float bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * tx;
  return top + (bottom - top) * ty;
}

// Few brightness steps read as hand-placed pixels rather than blur.
float steps(float v, float step) { return std::round(v / step) * step; }

// ---- drawing ------------------------------------------------------------------

Canvas canvas(std::string name, int w = kBlockPixels, int h = kBlockPixels) {
  Canvas s = Sprite::make(std::move(name), w, h);
  s->pixelsPerUnit = kPixelsPerUnit;
  return s;
}

// A working surface that is never shown, so it takes no sprite id.
Sprite scratch(int w = kBlockPixels, int h = kBlockPixels) {
  // Makers use it when a helper such as planks or grain fills a whole sprite but only part of the
  // result is wanted: they draw here, then copy the pixels they need.
  Sprite s;
  s.width = w;
  s.height = h;
  s.pixels.assign(size_t(w) * size_t(h), 0);
  return s;
}

// Row 0 is the top of the picture and y grows downwards. Negative coordinates are tested too, so
// this check must come before any conversion to size_t.
bool inside(const Sprite& s, int x, int y) { return x >= 0 && y >= 0 && x < s.width && y < s.height; }

// Replaces the pixel, alpha included, with no blending: a translucent colour put over an opaque
// one leaves a translucent pixel. Points outside the sprite are dropped, so shapes may run over an
// edge without clipping of their own.
void put(Sprite& s, int x, int y, Rgba c) {
  if (inside(s, x, y)) s.at(x, y) = c;
}

// Reading outside the sprite gives a fully transparent pixel rather than an error.
Rgba get(const Sprite& s, int x, int y) { return inside(s, x, y) ? s.pixels[size_t(y) * s.width + x] : 0; }

void rect(Sprite& s, int x, int y, int w, int h, Rgba c) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) put(s, i, j, c);
}

// The corners are written twice. As put overwrites, a translucent border has the same alpha there
// as along its sides. Each side is one pixel thick, so thicker frames nest several calls.
void border(Sprite& s, int x, int y, int w, int h, Rgba c) {
  rect(s, x, y, w, 1, c);
  rect(s, x, y + h - 1, w, 1, c);
  rect(s, x, y, 1, h, c);
  rect(s, x + w - 1, y, 1, h, c);
}

// Calls f(x, y) for each pixel whose centre lies in the ellipse.
void forEllipse(const Sprite& s, float cx, float cy, float rx, float ry,
                const std::function<void(int, int, float, float)>& f) {
  // Visits the whole sprite whatever the size of the ellipse, so the cost follows the sprite and
  // not the shape. Both radii must be above zero, since they are divisors below.
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      // Offsets are measured from pixel centres and scaled by the radii, so they run from -1 to 1
      // inside the shape. A small radius can miss every centre: 0.45 around (8, 5.5) paints
      // nothing, because the two nearest centres are 0.5 away.
      float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
      if (dx * dx + dy * dy <= 1) f(x, y, dx, dy);
    }
}

void disc(Sprite& s, float cx, float cy, float r, Rgba c) {
  forEllipse(s, cx, cy, r, r, [&](int x, int y, float, float) { put(s, x, y, c); });
}

// A lit ellipse: light from the upper left, a small shine spot.
void ball(Sprite& s, float cx, float cy, float rx, float ry, Rgba base) {
  forEllipse(s, cx, cy, rx, ry, [&](int x, int y, float dx, float dy) {
    // Treats the ellipse as a sphere seen from the front: dx, dy and nz form the surface normal.
    // The outer max guards the square root against a tiny negative value at the rim.
    float nz = std::sqrt(std::max(0.f, 1 - dx * dx - dy * dy));
    // Dot product with a light direction of about unit length, negative x and y being left and up.
    // In the middle of the ball lit is 0.67, so the brightness is 0.6 + 0.55 * 0.67 = 0.97, which
    // snaps to 0.96; the unlit side stays at 0.6.
    float lit = std::max(0.f, -0.5f * dx - 0.55f * dy + 0.67f * nz);
    Rgba c = shade(base, steps(0.6f + 0.55f * lit, 0.12f));
    // The white takes the base colour's alpha first, so the shine on a translucent ball is no more
    // opaque than the rest of it.
    if (lit > 0.93f) c = mix(c, withAlpha(kWhite, alphaOf(base)), 0.55f);
    put(s, x, y, c);
  });
}

// A round-capped stroke of the given radius.
void line(Sprite& s, float x0, float y0, float x1, float y1, float radius, Rgba c) {
  // Places discs at most half a pixel apart along the longer axis, so thin strokes have no gaps. A
  // run of 4 pixels gives n = 9 and ten discs. The added 1 also keeps n above zero when both ends
  // coincide, which the division below needs.
  int n = int(std::ceil(std::max(std::abs(x1 - x0), std::abs(y1 - y0)) * 2)) + 1;
  for (int i = 0; i <= n; ++i) {
    float t = float(i) / float(n);
    disc(s, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, radius, c);
  }
}

// One-pixel line between pixel centres.
void pixelLine(Sprite& s, int x0, int y0, int x1, int y1, Rgba c) {
  // One step per pixel of the longer axis, so neighbouring points always touch, at least
  // diagonally. When both ends are the same point n is 0, and the test on n avoids 0 / 0 and plots
  // that single pixel.
  int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  for (int i = 0; i <= n; ++i) {
    float t = n ? float(i) / float(n) : 0;
    put(s, int(std::lround(x0 + (x1 - x0) * t)), int(std::lround(y0 + (y1 - y0) * t)), c);
  }
}

void roundRect(Sprite& s, int x, int y, int w, int h, float r, Rgba c) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) {
      // Distance from the pixel centre to the rectangle inset by r, which is zero along the
      // middle, so only the corners are cut. With r = 4, corner pixel (0, 0) has dx = dy = 3.5 and
      // 24.5 > 16 drops it, while (1, 1) has 2.5 each and 12.5 keeps it.
      float dx = std::max({x + r - (i + 0.5f), (i + 0.5f) - (x + w - r), 0.f});
      float dy = std::max({y + r - (j + 0.5f), (j + 0.5f) - (y + h - r), 0.f});
      if (dx * dx + dy * dy <= r * r) put(s, i, j, c);
    }
}

// Natural surface: base lit by fine grain and larger blotches.
void grain(Sprite& s, Rgba base, float fine, float coarse, uint32_t seed, int cell = 4) {
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      // Each noise value is moved from 0..1 to -1..1, so fine and coarse are the largest swings:
      // soil's 0.14 and 0.16 keep f between 0.7 and 1.3. The steps are multiples of 0.07, so an f
      // of exactly 1 becomes 0.98. The blotches use seed + 1; callers adding specks start at a
      // later seed.
      float f = 1 + fine * (rnd(x, y, seed) - 0.5f) * 2 + coarse * (smooth(x, y, cell, seed + 1) - 0.5f) * 2;
      put(s, x, y, shade(base, steps(f, 0.07f)));
    }
}

// Puts `c` on pixels picked by the hash with the given probability.
void sprinkle(Sprite& s, Rgba c, float chance, uint32_t seed) {
  // The choice depends only on position and seed, so two calls with the same seed hit the same
  // pixels. A chance of 0.07 marks about 18 of a block's 256 pixels.
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x)
      if (rnd(x, y, seed) < chance) put(s, x, y, c);
}

// Rings the opaque shape with `c` on the transparent pixels around it.
void outline(Sprite& s, Rgba c) {
  // Neighbours are tested on a copy. Without it, ring pixels just drawn would count as part of the
  // shape and the ring would spread across the sprite. Only the four direct neighbours count, so
  // corners stay open, and a shape touching the sprite's edge gets no ring on that side.
  const std::vector<uint32_t> before = s.pixels;
  auto solid = [&](int x, int y) { return inside(s, x, y) && alphaOf(before[size_t(y) * s.width + x]) > 0; };
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x)
      if (!solid(x, y) && (solid(x - 1, y) || solid(x + 1, y) || solid(x, y - 1) || solid(x, y + 1))) s.at(x, y) = c;
}

// Darkens the opaque pixels at the shape's edge.
void rimShade(Sprite& s, float f) {
  const std::vector<uint32_t> before = s.pixels;
  // Anything beyond the sprite counts as clear, so a shape cut off by the edge is darkened there
  // too. Each edge pixel is darkened once, however many of its neighbours are clear.
  auto clear = [&](int x, int y) { return !inside(s, x, y) || alphaOf(before[size_t(y) * s.width + x]) == 0; };
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x)
      if (!clear(x, y) && (clear(x - 1, y) || clear(x + 1, y) || clear(x, y - 1) || clear(x, y + 1)))
        s.at(x, y) = shade(s.at(x, y), f);
}

// One entry of a stamp's palette: the character used in the rows and the colour it paints.
struct Ink {
  char key;
  Rgba color;
};

// Pixel map: one string per row, each character a key of `inks`; others stay.
void stamp(Sprite& s, std::span<const std::string_view> rows, std::initializer_list<Ink> inks, int ox = 0, int oy = 0) {
  int y = oy;
  for (std::string_view row : rows) {
    // A character with no ink leaves the pixel beneath as it is, and the maps here use '.' for
    // that. A mistyped key is skipped just as silently. Rows need not be equally long.
    for (size_t i = 0; i < row.size(); ++i)
      for (const Ink& ink : inks)
        if (ink.key == row[i]) put(s, ox + int(i), y, ink.color);
    ++y;
  }
}

void stamp(Sprite& s, std::initializer_list<std::string_view> rows, std::initializer_list<Ink> inks, int ox = 0,
           int oy = 0) {
  // Lets callers write the rows in braces. The array behind the list lives until the call returns,
  // so the span over it stays valid.
  stamp(s, std::span<const std::string_view>(rows.begin(), rows.size()), inks, ox, oy);
}

// ---- natural blocks -------------------------------------------------------------

void soil(Sprite& s, uint32_t seed) {
  // grain repaints every pixel, so it has to come before the specks. It uses seed and seed + 1,
  // which is why the dark and light specks start at seed + 2.
  grain(s, kDirt, 0.14f, 0.16f, seed);
  sprinkle(s, rgba(92, 64, 44), 0.07f, seed + 2);
  sprinkle(s, rgba(168, 126, 90), 0.05f, seed + 3);
}

SpritePtr soilBlock() {
  Canvas s = canvas("block.soil");
  soil(*s, 10);
  return s;
}

SpritePtr grassTopBlock() {
  Canvas s = canvas("block.grassTop");
  soil(*s, 20);
  for (int x = 0; x < 16; ++x) {
    // Turf hangs 3 to 5 pixels deep, chosen per column, over soil that is already painted. The
    // last turf row is darkened, and about one column in four gets one more dark pixel below,
    // which makes the lower edge ragged.
    int depth = 3 + int(hash(x, 0, 21) % 3);
    for (int y = 0; y < depth; ++y) put(*s, x, y, shade(kGrass, steps(1.08f + 0.25f * (rnd(x, y, 22) - 0.5f), 0.07f)));
    put(*s, x, depth - 1, shade(kGrass, 0.72f));
    if (hash(x, 1, 23) % 4 == 0) put(*s, x, depth, shade(kGrass, 0.62f));
  }
  return s;
}

SpritePtr leavesBlock() {
  Canvas s = canvas("block.leaves");
  grain(*s, kLeaf, 0.3f, 0.3f, 30, 4);
  sprinkle(*s, rgba(30, 74, 26), 0.12f, 31);
  sprinkle(*s, rgba(112, 184, 78), 0.08f, 32);
  return s;
}

// Tree bark: vertical grooves with a slight wobble.
void bark(Sprite& s, Rgba base, uint32_t seed) {
  for (int x = 0; x < 16; ++x) {
    float column = 1 + 0.22f * (rnd(x, 0, seed) - 0.5f);
    bool groove = hash(x, 1, seed) % 4 == 0;
    for (int y = 0; y < 16; ++y) {
      // In a groove column the hash is taken per run of three rows (y / 3), and about two runs in
      // three are darkened by 0.3, so grooves break up instead of running the full height.
      float f = column + 0.12f * (rnd(x, y, seed + 1) - 0.5f) - (groove && hash(x, y / 3, seed + 2) % 3 ? 0.3f : 0);
      put(s, x, y, shade(base, steps(f, 0.07f)));
    }
  }
}

SpritePtr trunkBlock() {
  Canvas s = canvas("block.trunk");
  bark(*s, kBark, 40);
  return s;
}

SpritePtr birchBlock() {
  Canvas s = canvas("block.birch");
  grain(*s, rgba(222, 218, 204), 0.06f, 0.05f, 45);
  for (int i = 0; i < 7; ++i) {
    // Seven dashes of 2 to 4 pixels, each ending in one paler pixel. Starting as far right as 13,
    // a dash may pass the edge, where put drops the rest; it does not wrap to the left side.
    int x = int(hash(i, 0, 46) % 14), y = int(hash(i, 1, 46) % 16), len = 2 + int(hash(i, 2, 46) % 3);
    rect(*s, x, y, len, 1, rgba(52, 48, 44));
    put(*s, x + len, y, rgba(130, 126, 118));
  }
  return s;
}

void stone(Sprite& s, Rgba base, uint32_t seed) {
  grain(s, base, 0.12f, 0.16f, seed);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // v lies between 0 and 1.2, so the limits 0.3 and 1.0 pick out the low patches as dark and a
      // few peaks as light. Seeds + 5 and + 6 keep these patches independent of the grain
      // underneath.
      float v = smooth(x, y, 4, seed + 5) + 0.2f * rnd(x, y, seed + 6);
      if (v < 0.3f)
        put(s, x, y, shade(base, 0.76f));
      else if (v > 1.0f)
        put(s, x, y, shade(base, 1.2f));
    }
}

SpritePtr stoneBlock() {
  Canvas s = canvas("block.stone");
  stone(*s, kStone, 60);
  return s;
}

SpritePtr andesiteBlock() {
  Canvas s = canvas("block.andesite");
  grain(*s, rgba(152, 152, 148), 0.3f, 0.08f, 530, 2);
  sprinkle(*s, rgba(196, 196, 190), 0.1f, 531);
  sprinkle(*s, rgba(102, 102, 100), 0.06f, 532);
  return s;
}

SpritePtr bedrockBlock() {
  Canvas s = canvas("block.bedrock");
  grain(*s, rgba(78, 78, 80), 0.3f, 0.55f, 520, 4);
  sprinkle(*s, rgba(26, 26, 28), 0.12f, 521);
  return s;
}

SpritePtr sandBlock() {
  Canvas s = canvas("block.sand");
  grain(*s, rgba(222, 206, 152), 0.1f, 0.06f, 140);
  sprinkle(*s, rgba(190, 172, 118), 0.08f, 141);
  sprinkle(*s, rgba(240, 230, 190), 0.05f, 142);
  return s;
}

SpritePtr snowBlock() {
  Canvas s = canvas("block.snow");
  grain(*s, rgba(242, 246, 252), 0.04f, 0.04f, 570);
  sprinkle(*s, rgba(212, 226, 244), 0.1f, 571);
  return s;
}

SpritePtr iceBlock() {
  Canvas s = canvas("block.ice");
  grain(*s, rgba(148, 192, 240, 215), 0.05f, 0.12f, 470);
  // Glints lie on the diagonals where x + y is 0, 9, 18 or 27, and the hash leaves out about one
  // pixel in three so that they look broken.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      if ((x + y) % 9 == 0 && hash(x, y, 471) % 3) put(*s, x, y, rgba(226, 242, 255, 235));
  return s;
}

SpritePtr glassBlock() {
  Canvas s = canvas("block.glass");
  // The faint pane goes first and the frame and glints replace its pixels. In the opposite order
  // this fill would wipe them out.
  rect(*s, 0, 0, 16, 16, rgba(200, 230, 250, 40));
  border(*s, 0, 0, 16, 16, rgba(222, 238, 248));
  border(*s, 1, 1, 14, 14, rgba(160, 190, 210, 150));
  line(*s, 3.5f, 7.5f, 7.5f, 3.5f, 0.5f, rgba(255, 255, 255, 170));
  line(*s, 4.5f, 10.5f, 10.5f, 4.5f, 0.5f, rgba(255, 255, 255, 110));
  return s;
}

SpritePtr waterBlock() {
  Canvas s = canvas("block.water");
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // 0.785 is close to a quarter of pi, so the wave repeats every 8 pixels, twice across a
      // block. Each band of four rows shifts it by 2 pixels, and after four bands the shift is 8,
      // a whole wave, so the pattern also continues into the block below.
      float wave = std::sin((x + 2.f * float(y / 4)) * 0.785f);
      put(*s, x, y, shade(rgba(46, 96, 212, 190), steps(1 + 0.1f * wave + 0.06f * (rnd(x, y, 80) - 0.5f), 0.06f)));
      // Crests are lit on the second row of each band only, and only near the top of the wave.
      if (y % 4 == 1 && wave > 0.6f) put(*s, x, y, rgba(126, 176, 244, 205));
    }
  return s;
}

SpritePtr lavaBlock() {
  Canvas s = canvas("block.lava");
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // The weights add up to 1, so v stays within 0..1 and the two limits below split it into
      // yellow, orange and red. The smooth part forms the pools and the small share of fine noise
      // frays their borders.
      float v = smooth(x, y, 4, 70) * 0.8f + rnd(x, y, 71) * 0.2f;
      Rgba c = v > 0.62f ? rgba(255, 214, 70) : v > 0.42f ? rgba(244, 132, 30) : rgba(204, 62, 20);
      put(*s, x, y, c);
    }
  sprinkle(*s, rgba(128, 32, 12), 0.05f, 72);
  return s;
}

void cactusSkin(Sprite& s) {
  for (int y = 0; y < 16; ++y)
    for (int x = 1; x < 15; ++x) {
      // Columns 0 and 15 are never drawn, so the cactus is narrower than its cell. Ribs fall on x
      // = 3, 7 and 11, each with a lit column directly to its left.
      bool rib = x % 4 == 3, lit = x % 4 == 2;
      put(s, x, y, shade(rgba(84, 152, 56), (rib ? 0.7f : lit ? 1.18f : 1.f) + 0.06f * (rnd(x, y, 350) - 0.5f)));
      // The spine lands on the column to the left, which this row has already painted. Drawing
      // right to left would cover it again.
      if (rib && y % 4 == 1) put(s, x - 1, y, rgba(226, 232, 186));
    }
  rect(s, 1, 0, 14, 1, rgba(120, 182, 78));
}

SpritePtr cactusBlock() {
  Canvas s = canvas("block.cactus");
  cactusSkin(*s);
  return s;
}

SpritePtr melonBlock() {
  Canvas s = canvas("block.melon");
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // The stripes move by one pixel in every other band of four rows: x = 0, 4, 8, 12 in rows 0
      // to 3, then x = 3, 7, 11, 15 in rows 4 to 7.
      bool stripe = (x + (y / 4) % 2) % 4 == 0;
      put(*s, x, y, stripe ? rgba(44, 104, 30) : shade(rgba(116, 178, 52), 1 + 0.12f * (rnd(x, y, 560) - 0.5f)));
    }
  sprinkle(*s, rgba(164, 212, 92), 0.05f, 561);
  return s;
}

SpritePtr pumpkinBlock() {
  Canvas s = canvas("block.pumpkin");
  static constexpr float kRib[] = {0.72f, 0.92f, 1.15f, 1.0f};
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) put(*s, x, y, shade(rgba(226, 130, 30), kRib[x % 4] * (1.05f - 0.2f * y / 15.f)));
  rect(*s, 7, 0, 2, 2, rgba(98, 118, 40));
  put(*s, 8, 0, rgba(70, 88, 30));
  return s;
}

SpritePtr fireBlock() {
  Canvas s = canvas("block.fire");
  for (int x = 0; x < 16; ++x) {
    // Flame height per column: a base of 6, up to 7 from the sine and up to 2 from the hash. The
    // most it can reach is 15, so a tongue always fits in the 16 rows.
    int h = 6 + int(7 * std::abs(std::sin(x * 0.9f))) + int(hash(x, 0, 460) % 3);
    for (int y = 16 - h; y < 16; ++y) {
      // t is 0 at the bottom and just under 1 at the tip, so colours follow the height of each
      // tongue rather than fixed rows. The top two pixels of a column are more transparent.
      float t = float(15 - y) / float(h);
      Rgba c = t < 0.35f ? rgba(255, 236, 140) : t < 0.68f ? rgba(250, 150, 40) : rgba(222, 62, 26);
      put(*s, x, y, withAlpha(c, y < 18 - h ? 140 : 230));
    }
  }
  return s;
}

// ---- stone with ore ------------------------------------------------------------

constexpr int kFleckSpots[][2] = {{2, 2}, {10, 1}, {6, 7}, {12, 9}, {2, 11}, {8, 13}};

SpritePtr oreBlock(std::string name, Rgba ore, uint32_t seed) {
  Canvas s = canvas(std::move(name));
  stone(*s, kStone, seed);
  for (const auto& spot : kFleckSpots) {
    // The hash moves each fleck right by 0 or 1, so ores with different seeds do not line up
    // exactly. The rightmost spot reaches 12 + 1 + 2 = 15 with the shadow pixel below, still
    // inside the block.
    int x = spot[0] + int(hash(spot[0], spot[1], seed) % 2), y = spot[1];
    rect(*s, x, y, 2, 2, ore);
    put(*s, x, y, mix(ore, kWhite, 0.45f));
    put(*s, x + 1, y + 1, shade(ore, 0.65f));
    put(*s, x + 2, y + 1, shade(ore, 0.8f));
  }
  return s;
}

// ---- worked blocks -------------------------------------------------------------

void planks(Sprite& s, Rgba base, uint32_t seed) {
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      int board = y / 4;
      // The first noise term is constant along a board and gives it its own tone; the second is
      // shared by three pixels in a row and reads as wood grain.
      float f = 1 + 0.12f * (rnd(board, 0, seed) - 0.5f) + 0.1f * (rnd(x / 3, y, seed + 1) - 0.5f);
      put(s, x, y, shade(base, steps(f, 0.06f)));
    }
  for (int board = 0; board < 4; ++board) {
    rect(s, 0, board * 4 + 3, 16, 1, shade(base, 0.66f));
    // End joints are staggered from board to board: the formula gives x = 3, 8, 13 and then 18 %
    // 16 = 2. They are 3 pixels tall, since the fourth row of a board is the dark gap drawn above.
    rect(s, (board * 5 + 3) % 16, board * 4, 1, 3, shade(base, 0.7f));
  }
}

SpritePtr planksBlock() {
  Canvas s = canvas("block.planks");
  planks(*s, kPlank, 160);
  return s;
}

// Bottom half full, upper right quarter: steps rising to the right.
SpritePtr stairsBlock() {
  Canvas s = canvas("block.stairs");
  planks(*s, kPlank, 220);
  // Cuts the upper left quarter out of the finished planks, so it must follow them. The three
  // strips after it light the two treads and darken the riser between them.
  rect(*s, 0, 0, 8, 8, kClear);
  rect(*s, 8, 0, 8, 1, shade(kPlank, 1.2f));
  rect(*s, 0, 8, 8, 1, shade(kPlank, 1.2f));
  rect(*s, 8, 0, 1, 8, shade(kPlank, 0.75f));
  return s;
}

SpritePtr bookshelfBlock() {
  Canvas s = canvas("block.bookshelf");
  planks(*s, kPlank, 230);
  static constexpr Rgba kBooks[] = {rgba(170, 40, 40),  rgba(50, 80, 170),  rgba(60, 130, 60),
                                    rgba(150, 110, 50), rgba(120, 60, 140), rgba(200, 170, 70)};
  for (int shelf = 0; shelf < 2; ++shelf) {
    // The shelves start at rows 3 and 9 and are 5 high, so row 8 of the planks stays visible as
    // the board between them.
    int top = 3 + shelf * 6;
    rect(*s, 1, top, 14, 5, rgba(44, 28, 16));
    for (int book = 0; book < 7; ++book) {
      int x = 1 + book * 2, lift = int(hash(book, shelf, 231) % 2);
      // The modulus must equal the number of colours in kBooks: a larger one would read past the
      // array, a smaller one would leave colours unused.
      Rgba c = kBooks[hash(book, shelf, 232) % 6];
      rect(*s, x, top + lift, 1, 5 - lift, c);
      rect(*s, x + 1, top + lift, 1, 5 - lift, shade(c, 0.75f));
      put(*s, x, top + 2, shade(c, 1.35f));
    }
  }
  return s;
}

SpritePtr craftingTableBlock() {
  Canvas s = canvas("block.craftingTable");
  bark(*s, rgba(146, 104, 62), 100);
  // planks fills all 16 rows, so the table top is painted aside and only its first four rows are
  // copied over the bark.
  Sprite top = scratch();
  planks(top, rgba(198, 154, 98), 101);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 16; ++x) put(*s, x, y, get(top, x, y));
  rect(*s, 0, 4, 16, 1, rgba(80, 54, 30));
  rect(*s, 5, 0, 1, 4, rgba(120, 86, 50));
  rect(*s, 10, 0, 1, 4, rgba(120, 86, 50));
  // A saw and a hammer hanging on the front.
  rect(*s, 2, 7, 5, 3, rgba(176, 180, 186));
  for (int x = 2; x < 7; x += 2) put(*s, x, 10, rgba(120, 124, 130));
  rect(*s, 7, 7, 1, 2, rgba(90, 60, 34));
  rect(*s, 11, 7, 1, 7, rgba(96, 64, 36));
  rect(*s, 9, 6, 5, 2, rgba(120, 124, 132));
  border(*s, 0, 0, 16, 16, rgba(72, 48, 26));
  return s;
}

SpritePtr chestBlock() {
  Canvas s = canvas("block.chest");
  planks(*s, rgba(170, 112, 52), 10);
  border(*s, 0, 0, 16, 16, rgba(66, 42, 20));
  rect(*s, 0, 6, 16, 1, rgba(66, 42, 20));
  rect(*s, 1, 1, 14, 1, rgba(196, 140, 74));
  // The latch spans rows 4 to 8 and has to be drawn after the lid line at row 6, which would
  // otherwise cut through it.
  rect(*s, 6, 4, 4, 5, rgba(66, 42, 20));
  rect(*s, 7, 5, 2, 3, rgba(238, 198, 64));
  put(*s, 7, 5, rgba(255, 236, 150));
  return s;
}

// Bricks of (w x h) with a staggered bond; `mortar` fills the joints.
void bond(Sprite& s, Rgba brick, Rgba mortar, int w, int h, uint32_t seed) {
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // Odd rows move by half a brick. With w = 8 and h = 4, pixel x = 4 in row 1 has x + shift =
      // 8, so bx is 0 and a new brick with id 1 starts there. The id gives each brick its own
      // tone. h must divide 16 into an even number of rows for the bond to continue in the block
      // below.
      int row = y / h, shift = row % 2 ? w / 2 : 0;
      int bx = (x + shift) % w, by = y % h;
      int id = (x + shift) / w;
      float f = 1 + 0.12f * (rnd(id, row, seed) - 0.5f) + 0.1f * (rnd(x, y, seed + 1) - 0.5f);
      Rgba c = shade(brick, steps(f, 0.06f));
      if (by == 0 || bx == 0) c = shade(c, 1.15f);
      // Tested after the highlight, so the joint wins where a brick's lit edge meets its last row
      // or column.
      if (by == h - 1 || bx == w - 1) c = mortar;
      put(s, x, y, c);
    }
}

SpritePtr brickBlock() {
  Canvas s = canvas("block.brick");
  bond(*s, rgba(160, 66, 46), rgba(196, 186, 174), 8, 4, 310);
  return s;
}

SpritePtr stoneBricksBlock() {
  Canvas s = canvas("block.stoneBricks");
  bond(*s, rgba(132, 132, 134), rgba(78, 78, 82), 8, 8, 580);
  return s;
}

// A polished metal or gem block: bevelled border and an inner pattern.
void bevel(Sprite& s, Rgba base) {
  // Light comes from the upper left. The dark lower and right edges are drawn last and take over
  // the two corners they share with the bright ones.
  rect(s, 0, 0, 16, 16, base);
  rect(s, 0, 0, 16, 1, mix(base, kWhite, 0.55f));
  rect(s, 0, 0, 1, 16, mix(base, kWhite, 0.4f));
  rect(s, 0, 15, 16, 1, shade(base, 0.62f));
  rect(s, 15, 0, 1, 16, shade(base, 0.72f));
}

SpritePtr goldBlock() {
  Canvas s = canvas("block.gold");
  Rgba gold = rgba(246, 200, 52);
  bevel(*s, gold);
  border(*s, 2, 2, 12, 12, shade(gold, 0.86f));
  // A glint two pixels wide along x + y = 11, from (3, 8) up to (8, 3), with the paler pixel to
  // the right.
  for (int i = 3; i < 9; ++i) {
    put(*s, i, 11 - i, mix(gold, kWhite, 0.7f));
    put(*s, i + 1, 11 - i, mix(gold, kWhite, 0.4f));
  }
  return s;
}

SpritePtr diamondBlock() {
  Canvas s = canvas("block.diamond");
  Rgba gem = rgba(96, 222, 216);
  bevel(*s, gem);
  for (int y = 1; y < 15; ++y)
    for (int x = 1; x < 15; ++x) {
      // The sum of the two distances gives diamond-shaped contours. Both parts end in .5, so d is
      // always a whole number: the first test matches d = 6 only, the next d = 1 and 2, and the
      // last shades 3 and 4 on the upper right side.
      float d = std::abs(x - 7.5f) + std::abs(y - 7.5f);
      if (d > 5.2f && d < 6.2f)
        put(*s, x, y, mix(gem, kWhite, 0.6f));
      else if (d < 2.5f)
        put(*s, x, y, mix(gem, kWhite, 0.3f));
      else if (x > y + 2 && d < 5)
        put(*s, x, y, shade(gem, 0.85f));
    }
  return s;
}

SpritePtr luckyBlock() {
  Canvas s = canvas("block.lucky");
  Rgba yellow = rgba(250, 196, 36);
  bevel(*s, yellow);
  border(*s, 0, 0, 16, 16, rgba(170, 108, 10));
  static constexpr std::string_view kQuestion[] = {".####.", "##..##", "##..##", "...##.", "..##..",
                                                   "..##..", "......", "..##..", "..##.."};
  // The brown copy, one pixel further right and down, is the shadow. It must be stamped first, or
  // it would cover part of the white sign.
  stamp(*s, kQuestion, {{'#', rgba(150, 88, 0)}}, 6, 4);
  stamp(*s, kQuestion, {{'#', kWhite}}, 5, 3);
  return s;
}

SpritePtr spawnerBlock() {
  Canvas s = canvas("block.spawner");
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      float d = std::hypot(x - 7.5f, y - 7.5f);
      // Glow falls from about 1 in the middle to 0 at a distance of 7.5 and is clamped, so the
      // corners keep the dark colour. Snapping to 0.2 leaves six tones from 0 to 1.
      float glow = std::clamp(1 - d / 7.5f + 0.15f * (rnd(x, y, 320) - 0.5f), 0.f, 1.f);
      put(*s, x, y, mix(rgba(22, 26, 30), rgba(90, 226, 96), steps(glow, 0.2f)));
    }
  // Bars fall on 0, 5, 10 and 15, so the outer ones lie exactly on the edges of the block.
  for (int i = 0; i < 16; i += 5) {
    rect(*s, i, 0, 1, 16, rgba(92, 98, 106));
    rect(*s, 0, i, 16, 1, rgba(92, 98, 106));
  }
  rect(*s, 0, 0, 16, 1, rgba(140, 146, 154));
  return s;
}

SpritePtr hayBlock() {
  Canvas s = canvas("block.hay");
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // Each row gets its own offset of 0 to 4, so the darker strands sit five pixels apart within
      // a row but do not form columns.
      bool strand = (x + int(hash(0, y, 330) % 5)) % 5 == 0;
      put(*s, x, y, shade(rgba(216, 180, 62), (strand ? 0.8f : 1.f) + 0.16f * (rnd(x, y, 331) - 0.5f)));
    }
  for (int band : {3, 11}) {
    rect(*s, 0, band, 16, 2, rgba(150, 86, 38));
    rect(*s, 0, band, 16, 1, rgba(176, 108, 52));
  }
  return s;
}

// Soft felt: small lumps in a few tones of one colour.
SpritePtr woolBlock(std::string name, Rgba base, uint32_t seed) {
  Canvas s = canvas(std::move(name));
  grain(*s, base, 0.06f, 0.16f, seed, 2);
  return s;
}

SpritePtr cakeBlock() {
  Canvas s = canvas("block.cake");
  for (int y = 7; y < 16; ++y)
    for (int x = 1; x < 15; ++x) put(*s, x, y, shade(rgba(196, 132, 74), 1 + 0.14f * (rnd(x, y, 390) - 0.5f)));
  rect(*s, 1, 12, 14, 1, rgba(242, 224, 204));
  rect(*s, 1, 6, 14, 3, rgba(246, 244, 238));
  rect(*s, 1, 6, 14, 1, kWhite);
  // Drips start at row 9, directly below the icing's last row, and are 1 or 2 pixels long; about
  // one column in three has one.
  for (int x = 1; x < 15; ++x)
    if (hash(x, 0, 391) % 3 == 0) rect(*s, x, 9, 1, 1 + int(hash(x, 1, 391) % 2), rgba(246, 244, 238));
  for (int x : {3, 8, 12}) {
    rect(*s, x, 4, 2, 2, rgba(212, 32, 44));
    put(*s, x, 4, rgba(250, 120, 120));
  }
  return s;
}

SpritePtr tntBlock() {
  Canvas s = canvas("block.tnt");
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) put(*s, x, y, x % 4 == 3 ? rgba(158, 30, 24) : rgba(206, 46, 34));
  rect(*s, 0, 4, 16, 9, rgba(236, 234, 228));
  rect(*s, 0, 4, 16, 1, rgba(180, 178, 172));
  rect(*s, 0, 12, 16, 1, rgba(180, 178, 172));
  // The lettering is 12 pixels wide and starts at x = 2, which leaves two free columns on either
  // side. It must follow the pale label it stands on.
  stamp(*s, {"###.#..#.###", ".#..##.#..#.", ".#..#.##..#.", ".#..#..#..#.", ".#..#..#..#."}, {{'#', kInk}}, 2, 6);
  return s;
}

SpritePtr musicBlock() {
  Canvas s = canvas("block.music");
  grain(*s, rgba(112, 72, 46), 0.1f, 0.1f, 430);
  border(*s, 0, 0, 16, 16, rgba(64, 40, 24));
  stamp(*s, {"..######", "..######", "..#....#", "..#....#", "..#....#", ".##...##", "###..###", "##...##."},
        {{'#', kInk}}, 3, 4);
  return s;
}

// ---- see-through blocks ----------------------------------------------------------

SpritePtr torchBlock() {
  Canvas s = canvas("block.torch");
  rect(*s, 7, 7, 2, 9, rgba(128, 90, 48));
  rect(*s, 8, 7, 1, 9, rgba(94, 64, 34));
  rect(*s, 7, 7, 2, 1, rgba(60, 40, 24));
  stamp(*s, {"..o..", ".ooo.", "ooyo.", "oyyyo", "oywyo", ".yyy."},
        {{'o', rgba(246, 116, 28)}, {'y', rgba(255, 212, 72)}, {'w', rgba(255, 250, 214)}}, 6, 1);
  return s;
}

SpritePtr ladderBlock() {
  Canvas s = canvas("block.ladder");
  for (int x : {2, 12}) {
    rect(*s, x, 0, 2, 16, rgba(150, 106, 56));
    rect(*s, x + 1, 0, 1, 16, rgba(110, 76, 40));
  }
  // Rungs sit at rows 1, 5, 9 and 13. The next would be 17, which is row 1 of the ladder below, so
  // stacked ladders keep an even spacing.
  for (int y = 1; y < 16; y += 4) {
    rect(*s, 4, y, 8, 2, rgba(176, 130, 74));
    rect(*s, 4, y + 1, 8, 1, rgba(126, 88, 48));
  }
  return s;
}

SpritePtr signBlock() {
  Canvas s = canvas("block.sign");
  rect(*s, 7, 10, 2, 6, rgba(122, 86, 50));
  rect(*s, 8, 10, 1, 6, rgba(92, 62, 34));
  // As with the table top, planks would fill the whole block, so the board is cut from a scratch
  // surface and the post below it survives.
  Sprite board = scratch();
  planks(board, rgba(194, 150, 94), 240);
  for (int y = 2; y < 10; ++y)
    for (int x = 1; x < 15; ++x) put(*s, x, y, get(board, x, y));
  border(*s, 1, 2, 14, 8, rgba(98, 68, 38));
  return s;
}

SpritePtr grassTuft() {
  Canvas s = canvas("block.grassTuft");
  for (int i = 0; i < 9; ++i) {
    // Nine blades, 4 to 9 pixels tall, whose tips lean up to 1.2 pixels to either side of the
    // root.
    float x = 1.5f + i * 1.6f, h = 4 + float(hash(i, 0, 550) % 6);
    float lean = (float(hash(i, 1, 550) % 5) - 2) * 0.6f;
    Rgba c = shade(kPlant, 0.85f + 0.1f * float(hash(i, 2, 550) % 4));
    line(*s, x, 15.5f, x + lean, 15.5f - h, 0.5f, c);
  }
  return s;
}

// ---- plants and the door ---------------------------------------------------------

SpritePtr sapling(std::string name, float scale) {
  Canvas s = canvas(std::move(name));
  // The stem is deliberately taller than what is left of the sprite, and put drops the rows below
  // the edge. At scale 0.85 it starts at row 10, at scale 1.3 at row 6.
  rect(*s, 7, int(16 - 7 * scale), 2, 16, kStem);
  float top = 15 - 9.5f * scale;
  ball(*s, 4.5f, top + 3.5f * scale, 2.6f * scale, 2.4f * scale, kLeaf);
  ball(*s, 11.5f, top + 3.5f * scale, 2.6f * scale, 2.4f * scale, kLeaf);
  // The middle crown is drawn last so that it overlaps the two side ones. rimShade then darkens
  // the outline of the joined shape, not that of each ball.
  ball(*s, 8, top, 3.6f * scale, 3.2f * scale, kLeaf);
  rimShade(*s, 0.7f);
  return s;
}

void sprout(Sprite& s, float x, float height, Rgba c) {
  line(s, x, 15.5f, x - height * 0.35f, 15.5f - height * 0.8f, 0.5f, c);
  line(s, x, 15.5f, x + height * 0.35f, 15.5f - height * 0.8f, 0.5f, c);
  line(s, x, 15.5f, x, 15.5f - height, 0.5f, shade(c, 1.15f));
}

SpritePtr carrotPlant(std::string name, float height, bool roots) {
  Canvas s = canvas(std::move(name));
  for (float x : {3.5f, 8.f, 12.5f}) {
    sprout(*s, x, height, kPlant);
    // Roots take the bottom two rows at x = 2, 7 and 11, over the foot of each plant, so they must
    // follow sprout.
    if (roots) rect(*s, int(x) - 1, 14, 2, 2, rgba(240, 132, 30));
  }
  return s;
}

SpritePtr wheatPlant(std::string name, int height, Rgba stalk, bool ears) {
  Canvas s = canvas(std::move(name));
  for (int i = 0; i < 5; ++i) {
    // Stalks end up to 2 pixels below the nominal height. The tip lies in row 16 - h, which makes
    // a stalk h rows tall counting row 15.
    int x = 2 + i * 3, h = height - int(hash(i, 0, 190) % 3);
    int lean = ears ? 0 : (i % 2 ? -1 : 1);
    pixelLine(*s, x, 15, x + lean, 16 - h, shade(stalk, i % 2 ? 0.85f : 1.f));
    // The ear is centred on the stalk's pixel column, which works because ripe stalks get no lean.
    // With h at its largest, 13, the ear begins at 17.5 - 13 - 2.7 = 1.8 and stays inside the
    // block.
    if (ears) ball(*s, x + 0.5f, 17.5f - h, 1.3f, 2.7f, rgba(226, 188, 84));
  }
  return s;
}

SpritePtr doorClosed() {
  Canvas s = canvas("door.closed");
  for (int y = 0; y < 16; ++y)
    for (int x = 2; x < 14; ++x)
      put(*s, x, y, shade(rgba(166, 116, 62), (x == 7 ? 0.7f : 1.f) + 0.1f * (rnd(x / 2, y, 170) - 0.5f)));
  rect(*s, 2, 7, 12, 1, rgba(110, 74, 38));
  rect(*s, 4, 2, 3, 3, rgba(176, 214, 232));
  rect(*s, 9, 2, 3, 3, rgba(176, 214, 232));
  border(*s, 2, 0, 12, 16, rgba(88, 58, 28));
  rect(*s, 11, 9, 2, 1, rgba(236, 194, 64));
  return s;
}

SpritePtr doorOpen() {
  Canvas s = canvas("door.open");
  rect(*s, 1, 0, 3, 16, rgba(150, 104, 54));
  rect(*s, 3, 0, 1, 16, rgba(104, 70, 36));
  border(*s, 1, 0, 3, 16, rgba(88, 58, 28));
  // The handle keeps row 9, the same as on the closed door, so it does not jump up or down when
  // the door changes state.
  rect(*s, 4, 9, 1, 1, rgba(236, 194, 64));
  return s;
}

// ---- food and tools ---------------------------------------------------------------

SpritePtr apple(std::string name, Rgba skin, bool sparkle) {
  Canvas s = canvas(std::move(name));
  ball(*s, 5.8f, 9.8f, 4.2f, 5, skin);
  ball(*s, 10.2f, 9.8f, 4.2f, 5, skin);
  line(*s, 8, 5.5f, 8.8f, 2.2f, 0.45f, kStem);
  ball(*s, 11, 3, 2, 1.2f, rgba(80, 160, 50));
  rimShade(*s, 0.75f);
  // Sparkles come after rimShade. They are loose pixels with clear neighbours, so the shading
  // would count them as edge and dim them.
  if (sparkle)
    for (auto [x, y] : {std::pair{2, 3}, {14, 6}, {13, 14}}) {
      put(*s, x, y, kWhite);
      put(*s, x - 1, y, rgba(255, 255, 200, 150));
      put(*s, x + 1, y, rgba(255, 255, 200, 150));
    }
  return s;
}

SpritePtr egg() {
  Canvas s = canvas("item.egg");
  ball(*s, 8, 9, 4.6f, 6, rgba(242, 226, 194));
  for (auto [x, y] : {std::pair{6, 8}, {10, 11}, {9, 6}}) put(*s, x, y, rgba(196, 168, 128));
  rimShade(*s, 0.8f);
  return s;
}

SpritePtr bread() {
  Canvas s = canvas("item.bread");
  ball(*s, 8, 10, 7.2f, 5, rgba(204, 136, 56));
  // The ball reaches down to row 15; erasing the last three rows gives the loaf a flat base, and
  // the crust line goes on the lowest row left.
  rect(*s, 0, 13, 16, 3, kClear);
  rect(*s, 2, 12, 12, 1, rgba(150, 92, 36));
  for (int i = 0; i < 3; ++i) line(*s, 4.f + i * 3.2f, 9.f, 5.6f + i * 3.2f, 7.f, 0.45f, rgba(246, 214, 140));
  rimShade(*s, 0.7f);
  return s;
}

SpritePtr carrotItem() {
  Canvas s = canvas("item.carrot");
  // Nine discs grow from radius 0.6 at the lower left to 2.2 at the upper right. Their centres are
  // one pixel apart on each axis, so they merge into a taper.
  for (int i = 0; i <= 8; ++i) {
    float t = i / 8.f;
    disc(*s, 3 + 8 * t, 13 - 8 * t, 0.6f + 1.6f * t, rgba(240, 132, 30));
  }
  for (int i = 0; i < 3; ++i)
    line(*s, 4.5f + i * 2, 12.5f - i * 2, 5.5f + i * 2, 12.f - i * 2, 0.3f, rgba(190, 90, 20));
  line(*s, 11, 5, 13.5f, 1.5f, 0.6f, kPlant);
  line(*s, 11, 5, 15, 4, 0.6f, shade(kPlant, 1.15f));
  line(*s, 11, 5, 11.5f, 1.f, 0.5f, shade(kPlant, 0.9f));
  rimShade(*s, 0.8f);
  return s;
}

SpritePtr wheatItem() {
  Canvas s = canvas("item.wheat");
  for (int i = -2; i <= 2; ++i) {
    Rgba straw = shade(rgba(204, 170, 72), i % 2 ? 0.85f : 1.f);
    // Five stalks close in from a spacing of 1.2 at the foot to 0.3 at row 10, then fan out again
    // to 2.4. abs(i) makes the outer ears hang lower. The tie is painted over the neck afterwards.
    line(*s, 8 + i * 1.2f, 15, 8 + i * 0.3f, 10, 0.45f, straw);
    line(*s, 8 + i * 0.3f, 10, 8 + i * 2.4f, 5 + std::abs(i) * 1.1f, 0.45f, straw);
    ball(*s, 8 + i * 2.5f, 3.4f + std::abs(i) * 1.1f, 1.3f, 2.7f, rgba(230, 192, 88));
  }
  rect(*s, 6, 9, 5, 2, rgba(150, 92, 40));
  rimShade(*s, 0.8f);
  return s;
}

SpritePtr drumstick() {
  Canvas s = canvas("item.cookedChicken");
  line(*s, 7, 9, 3.5f, 12.5f, 0.9f, rgba(240, 236, 224));
  disc(*s, 2.5f, 12.5f, 1.3f, rgba(240, 236, 224));
  disc(*s, 3.8f, 13.8f, 1.3f, rgba(240, 236, 224));
  // The meat follows the bone, so it covers the bone's inner end.
  ball(*s, 9.5f, 6.5f, 5, 4.5f, rgba(188, 106, 46));
  rimShade(*s, 0.7f);
  return s;
}

SpritePtr porkChop() {
  Canvas s = canvas("item.cookedPork");
  ball(*s, 8, 8.5f, 6.8f, 5.2f, rgba(232, 196, 160));
  ball(*s, 8.6f, 8.5f, 5.2f, 3.8f, rgba(176, 96, 64));
  disc(*s, 4.5f, 8.5f, 1.2f, rgba(246, 240, 228));
  rimShade(*s, 0.72f);
  return s;
}

// A blade along the rising diagonal x + y = 15, hilt at the lower left.
void sword(Sprite& s, Rgba light, Rgba mid, Rgba dark, Rgba grip, Rgba guard) {
  // Three parallel diagonals form the blade: light above, middle on x + y = 15 and dark below. The
  // light one leaves the top at x = 14, and the tip in the corner is set separately.
  for (int x = 5; x < 15; ++x) {
    put(s, x, 14 - x, light);
    put(s, x, 15 - x, mid);
    put(s, x, 16 - x, dark);
  }
  put(s, 15, 0, light);
  for (int x = 1; x < 5; ++x) put(s, x, 15 - x, grip);
  // Two diagonals at right angles to the blade, of 5 and 3 pixels, make the guard. One of its
  // pixels, (4, 11), belongs to the grip, so the guard has to be drawn last.
  for (int i = -2; i <= 2; ++i) put(s, 5 + i, 11 + i, guard);
  for (int i = -1; i <= 1; ++i) put(s, 5 + i, 12 + i, guard);
}

SpritePtr stoneSword() {
  Canvas s = canvas("item.stoneSword");
  sword(*s, rgba(176, 176, 178), rgba(132, 132, 136), rgba(86, 86, 90), rgba(112, 76, 42), rgba(72, 56, 40));
  return s;
}

// ---- creatures ---------------------------------------------------------------------

constexpr std::string_view kZombieTop[] = {"..dddddddd..", "..dGGGGGGd..", "..GGGGGGGG..", "..eeGGeeGG..",
                                           "..GGGGGGGG..", "..GmmmmGGG..", "..GGGGGGGG..", "..dGGGGGGd..",
                                           "...ssssss...", "GGGGGGGGss..", "GGGGGGGGss..", "...ssssss...",
                                           "...ssssss...", "...ssssss...", "...ssssss...", "...SSSSSS..."};

SpritePtr zombie(std::string name, std::initializer_list<std::string_view> legs) {
  Canvas s = canvas(std::move(name), 12, 24);
  // Naming the list keeps its colours alive for the whole function, so body and legs share one
  // palette.
  std::initializer_list<Ink> inks = {{'d', rgba(56, 104, 52)}, {'G', rgba(96, 152, 82)},  {'e', kInk},
                                     {'m', rgba(40, 62, 36)},  {'s', rgba(42, 150, 160)}, {'S', rgba(30, 104, 112)},
                                     {'p', rgba(58, 58, 140)}, {'b', rgba(46, 40, 40)}};
  stamp(*s, kZombieTop, inks);
  // The body takes rows 0 to 15, so the legs passed in must be 8 rows of 12 characters to complete
  // the 24.
  stamp(*s, legs, inks, 0, 16);
  return s;
}

SpritePtr creeper(std::string name, std::initializer_list<std::string_view> legs) {
  Canvas s = canvas(std::move(name), 12, 24);
  Sprite skin = scratch(12, 24);
  grain(skin, rgba(86, 172, 70), 0.22f, 0.2f, 400, 2);
  stamp(*s,
        {"..########..", "..########..", "..########..", "..########..", "..########..", "..########..", "..########..",
         "..########..", "...######...", "...######...", "...######...", "...######...", "...######...", "...######...",
         "...######...", "...######...", "...######...", "...######..."},
        {{'#', kWhite}});
  stamp(*s, legs, {{'#', kWhite}}, 0, 18);
  // The white stamps are only a mask: each pixel that was drawn takes the texture's colour at the
  // same index, so skin must have the same size as s. The texture thus stays put when the legs
  // change. The face is stamped later, since this pass would recolour it.
  for (size_t i = 0; i < s->pixels.size(); ++i)
    if (s->pixels[i]) s->pixels[i] = skin.pixels[i];
  stamp(*s, {"...#..#...", "...#..#...", "..........", "...####...", "..#....#.."}, {{'#', rgba(28, 40, 28)}}, 0, 2);
  rimShade(*s, 0.7f);
  return s;
}

// Legs are the two lowest rows: upper and lower halves, so a step moves the feet.
struct Legs {
  std::string_view upper, lower;
};

SpritePtr pig(std::string name, Legs legs) {
  // Ten fixed rows plus the two leg rows give the height of 12. The leg strings paint with 'd', a
  // key the body does not use.
  Canvas s = canvas(std::move(name), 16, 12);
  stamp(*s,
        {"................", "...ee...........", "..PPPP..........", ".PPPPPPPPPPPPPP.", ".PkPPPPPPPPPPPPt",
         "nnPPPPPPPPPPPPP.", "NnPPPPPPPPPPPPP.", "nnPPPPPPPPPPPPP.", ".PPPPPPPPPPPPPP.", "..pppppppppppp..", legs.upper,
         legs.lower},
        {{'P', rgba(242, 164, 172)},
         {'p', rgba(214, 136, 148)},
         {'e', rgba(214, 126, 140)},
         {'k', kInk},
         {'n', rgba(226, 120, 136)},
         {'N', rgba(140, 56, 76)},
         {'t', rgba(214, 126, 140)},
         {'d', rgba(200, 116, 130)}});
  return s;
}

SpritePtr chicken(std::string name, Legs legs) {
  Canvas s = canvas(std::move(name), 12, 12);
  stamp(*s,
        {"...rr.......", "..wwww......", "..wkww......", "yywwww......", "..rwww......", "..wwwwwwww.w", "..wwwWWWwwww",
         "..wwwWWWWwww", "...wwwwwwww.", "....wwwwww..", legs.upper, legs.lower},
        {{'r', rgba(220, 40, 40)},
         {'w', rgba(246, 246, 240)},
         {'W', rgba(204, 204, 196)},
         {'k', kInk},
         {'y', rgba(246, 190, 40)},
         {'o', rgba(232, 150, 40)}});
  return s;
}

// The same animal with its head (the left `columns` of the top `rows`)
// lowered by `by` pixels: grazing or pecking. The animals face left.
SpritePtr headLowered(std::string name, const Sprite& from, int columns, int rows, int by) {
  Canvas s = canvas(std::move(name), from.width, from.height);
  s->pixels = from.pixels;
  // Rows from by downwards take the pixel by rows higher, and the rows above are cleared. For the
  // chicken (5 rows, drop 2), rows 2 to 6 receive rows 0 to 4 and rows 0 and 1 become empty.
  // Reading from the untouched original keeps already moved pixels from being moved again.
  for (int x = 0; x < columns; ++x)
    for (int y = rows + by - 1; y >= 0; --y) put(*s, x, y, y >= by ? get(from, x, y - by) : kClear);
  return s;
}

using AnimalMaker = SpritePtr (*)(std::string, Legs);
// An animal described as data: animalPoses calls make once for each of the three leg stances, then
// passes the three head numbers to headLowered together with the standing picture.
struct AnimalPoses {
  const char* name;
  AnimalMaker make;
  Legs stand, stepA, stepB;
  int headColumns, headRows, headDrop;
};

// stand, step A, step B, head down: the order AnimalLook reads them in.
std::array<SpritePtr, 4> animalPoses(const AnimalPoses& a) {
  const std::string base = std::string("creature.") + a.name;
  // Made first because it is both the first pose returned and the source of the head-down one.
  SpritePtr stand = a.make(base, a.stand);
  return {stand, a.make(base + "StepA", a.stepA), a.make(base + "StepB", a.stepB),
          headLowered(base + "HeadDown", *stand, a.headColumns, a.headRows, a.headDrop)};
}

constexpr AnimalPoses kPig{"pig",
                           pig,
                           {"..dd.dd...dd.dd.", "..dd.dd...dd.dd."},
                           {"..dd.dd...dd.dd.", ".dd...dd.dd...dd"},
                           {"..dd.dd...dd.dd.", "...dddd....dddd."},
                           5,
                           9,
                           1};
constexpr AnimalPoses kChicken{"chicken",
                               chicken,
                               {".....o..o...", "....oo.oo..."},
                               {"....o....o..", "...oo....oo."},
                               {"......oo....", ".....ooo...."},
                               6,
                               5,
                               2};

// Stick figure facing right, on the pixel grid: each limb bends once
// (elbow or knee) before its end.
struct Limb {
  // Absolute x, y positions on the 12 by 24 canvas, not offsets from the shoulder or hip.
  int joint[2], end[2];
};
// The four limbs of one stance. Back limbs are drawn before the body and front limbs after it.
struct Pose {
  Limb armBack, armFront, legBack, legFront;
};

constexpr int kShoulder = 10, kHip = 15;
// The order matches kPoseNames in buildLiving, which pairs names and poses by index; reorder both
// together.
constexpr Pose kPoses[4] = {
    {{{3, 12}, {2, 15}}, {{8, 12}, {9, 15}}, {{4, 18}, {3, 22}}, {{7, 18}, {8, 22}}},   // stand
    {{{3, 12}, {2, 14}}, {{8, 11}, {10, 9}}, {{4, 18}, {1, 20}}, {{9, 18}, {9, 22}}},   // run A
    {{{5, 13}, {5, 16}}, {{7, 13}, {8, 15}}, {{4, 18}, {2, 19}}, {{6, 18}, {6, 22}}},   // run B
    {{{4, 12}, {3, 14}}, {{8, 10}, {11, 10}}, {{4, 18}, {2, 22}}, {{8, 18}, {9, 22}}},  // attack
};

void limb(Sprite& s, int fromX, int fromY, const Limb& l, Rgba c) {
  pixelLine(s, fromX, fromY, l.joint[0], l.joint[1], c);
  pixelLine(s, l.joint[0], l.joint[1], l.end[0], l.end[1], c);
}

SpritePtr stickFigure(std::string name, const Pose& pose) {
  Canvas s = canvas(std::move(name), 12, 24);
  Rgba near = rgba(236, 236, 236), far = rgba(196, 196, 196);  // far: limbs behind the body
  limb(*s, 5, kShoulder, pose.armBack, far);
  limb(*s, 5, kHip, pose.legBack, far);
  // The torso covers rows 8 to 15, ending on the hip row. Being drawn between the back and front
  // limbs, it hides the joints of the far ones only.
  rect(*s, 5, 8, 2, kHip - 7, near);
  limb(*s, 6, kShoulder, pose.armFront, near);
  limb(*s, 6, kHip, pose.legFront, near);
  disc(*s, 6, 4.5f, 3, kWhite);
  put(*s, 7, 4, rgba(60, 60, 60));
  // The ring goes on last, around the joined figure. Feet stop at row 22 in every pose, which
  // leaves row 23 for it.
  outline(*s, rgba(104, 104, 104));
  return s;
}

// ---- sky and effects --------------------------------------------------------------------

SpritePtr skyGradient() {
  Canvas s = canvas("sky.background", 4, 256);
  // The exponent above 1 holds the deep blue of the top longer: half way down, the mix is about
  // 0.41 instead of 0.5.
  for (int y = 0; y < 256; ++y)
    rect(*s, 0, y, 4, 1, mix(rgba(64, 124, 218), rgba(184, 220, 246), std::pow(y / 255.f, 1.3f)));
  return s;
}

SpritePtr sun() {
  Canvas s = canvas("sky.sun");
  // The discs go from large to small, since each one replaces what lies under it; reversed, only
  // the outer colour would remain.
  disc(*s, 8, 8, 7.8f, rgba(255, 198, 60));
  disc(*s, 8, 8, 6.6f, rgba(255, 232, 120));
  disc(*s, 8, 8, 4.4f, rgba(255, 250, 204));
  return s;
}

SpritePtr moon() {
  Canvas s = canvas("sky.moon");
  disc(*s, 8, 8, 6.8f, rgba(232, 234, 242));
  disc(*s, 6, 6, 1.6f, rgba(198, 202, 216));
  disc(*s, 10.5f, 9.5f, 2.1f, rgba(198, 202, 216));
  disc(*s, 6.5f, 11, 1.0f, rgba(206, 210, 222));
  rimShade(*s, 0.85f);
  return s;
}

SpritePtr cloud() {
  Canvas s = canvas("sky.cloud", 32, 16);
  for (auto [x, y, r] :
       {std::tuple{8.f, 10.f, 5.f}, {15.f, 7.f, 6.2f}, {23.f, 8.5f, 5.5f}, {12.f, 11.f, 4.5f}, {26.f, 11.f, 4.f}})
    disc(*s, x, y, r, rgba(255, 255, 255, 236));
  // Gives the cloud a shaded underside by recolouring only pixels already drawn; without the alpha
  // test the gaps between the puffs would fill up.
  for (int y = 11; y < 16; ++y)
    for (int x = 0; x < 32; ++x)
      if (alphaOf(s->at(x, y))) s->at(x, y) = rgba(226, 232, 242, 236);
  return s;
}

SpritePtr snowflake() {
  Canvas s = canvas("fx.snowflake", 5, 5);
  stamp(*s, {"#.#.#", ".###.", "##.##", ".###.", "#.#.#"}, {{'#', kWhite}});
  return s;
}

SpritePtr smoke() {
  Canvas s = canvas("fx.smoke", 8, 8);
  disc(*s, 4, 4, 4, rgba(150, 150, 150, 110));
  disc(*s, 3.6f, 3.6f, 3, rgba(176, 176, 176, 180));
  return s;
}

SpritePtr spark() {
  Canvas s = canvas("fx.spark", 5, 5);
  stamp(*s, {"o.y.o", ".yyy.", "yyWyy", ".yyy.", "o.y.o"},
        {{'W', kWhite}, {'y', rgba(255, 222, 90)}, {'o', rgba(255, 140, 40, 150)}});
  return s;
}

// ---- screen pieces ------------------------------------------------------------------------

SpritePtr panel() {
  Canvas s = canvas("ui.panel", 24, 24);
  // The light shape goes first and the dark one, inset by a pixel with a radius one smaller,
  // replaces its inside. What is left is an even border one pixel wide.
  roundRect(*s, 0, 0, 24, 24, 4, rgba(190, 194, 204));
  roundRect(*s, 1, 1, 22, 22, 3, rgba(38, 40, 48, 226));
  rect(*s, 3, 1, 18, 1, rgba(70, 74, 86, 226));
  s->slice = 4;  // the rounded border keeps its width on any panel
  s->sliceScale = 3;
  return s;
}

SpritePtr button(std::string name, bool pressed) {
  Canvas s = canvas(std::move(name), 32, 12);
  Rgba face = pressed ? rgba(84, 88, 96) : rgba(118, 122, 132);
  roundRect(*s, 0, 0, 32, 12, 3, rgba(28, 28, 34));
  roundRect(*s, 1, 1, 30, 10, 2, face);
  // Pressing swaps the bevel: the upper strip turns dark and the lower one light, so the face
  // looks pushed in.
  rect(*s, 2, 1, 28, 2, pressed ? shade(face, 0.7f) : shade(face, 1.3f));
  rect(*s, 2, 9, 28, 2, pressed ? shade(face, 1.2f) : shade(face, 0.7f));
  return s;
}

SpritePtr slotFrame() {
  Canvas s = canvas("ui.slot", 20, 20);
  rect(*s, 0, 0, 20, 20, rgba(0, 0, 0, 100));
  border(*s, 0, 0, 20, 20, rgba(200, 200, 206));
  border(*s, 1, 1, 18, 18, rgba(90, 90, 96));
  return s;
}

// Drawn over its slot, so the border stays thin: a wide one hid the count.
SpritePtr selectFrame() {
  constexpr int kSide = 48;
  Canvas s = canvas("ui.select", kSide, kSide);
  // Four nested frames: dark, two white, then a translucent dark one. Nothing is drawn inside
  // them, so the slot's contents show through.
  border(*s, 0, 0, kSide, kSide, rgba(40, 40, 40));
  border(*s, 1, 1, kSide - 2, kSide - 2, kWhite);
  border(*s, 2, 2, kSide - 4, kSide - 4, kWhite);
  border(*s, 3, 3, kSide - 6, kSide - 6, rgba(40, 40, 40, 160));
  return s;
}

// Dark outside, light inside: it reads on sky and on stone alike.
SpritePtr cellOutline() {
  constexpr int kSide = 32;
  Canvas s = canvas("world.cellOutline", kSide, kSide);
  border(*s, 0, 0, kSide, kSide, rgba(30, 30, 30, 200));
  border(*s, 1, 1, kSide - 2, kSide - 2, rgba(255, 255, 255, 230));
  border(*s, 2, 2, kSide - 4, kSide - 4, rgba(255, 255, 255, 230));
  return s;
}

SpritePtr joystickBase() {
  Canvas s = canvas("ui.joystickBase", 48, 48);
  disc(*s, 24, 24, 24, rgba(255, 255, 255, 150));
  // The inner disc replaces the stronger one instead of adding to it, leaving a brighter ring 2.5
  // pixels wide around a faint middle.
  disc(*s, 24, 24, 21.5f, rgba(255, 255, 255, 48));
  return s;
}

SpritePtr joystickKnob() {
  Canvas s = canvas("ui.joystickKnob", 24, 24);
  ball(*s, 12, 12, 12, 12, rgba(236, 236, 242, 220));
  return s;
}

SpritePtr bar(std::string name, Rgba top, Rgba mid, Rgba bottom) {
  Canvas s = canvas(std::move(name), 16, 4);
  rect(*s, 0, 0, 16, 1, top);
  rect(*s, 0, 1, 16, 2, mid);
  rect(*s, 0, 3, 16, 1, bottom);
  return s;
}

// White glyph with a faint dark ring so it reads on light and dark ground.
SpritePtr icon(std::string name, const std::function<void(Sprite&)>& draw) {
  Canvas s = canvas(std::move(name));
  // The glyph must be complete before the ring is added. Holes cut with kClear get a ring along
  // their inner edge too, and a glyph that touches the sprite's border has none there.
  draw(*s);
  outline(*s, rgba(0, 0, 0, 110));
  return s;
}

void jumpGlyph(Sprite& s) {
  stamp(s,
        {".......##.......", "......####......", ".....######.....", "....########....", "...##########...",
         "..############..", "......####......", "......####......", "......####......", "......####......",
         "......####......", "................", "..############..", "..############.."},
        {{'#', kWhite}}, 0, 1);
}

void pauseGlyph(Sprite& s) {
  rect(s, 4, 3, 3, 10, kWhite);
  rect(s, 9, 3, 3, 10, kWhite);
}

void eatGlyph(Sprite& s) {
  disc(s, 6, 10, 4.4f, kWhite);
  disc(s, 10, 10, 4.4f, kWhite);
  // Takes a bite out of the right side, so it must follow the two discs that form the fruit.
  disc(s, 14.5f, 8, 2.4f, kClear);
  line(s, 8, 5.5f, 9, 2, 0.5f, kWhite);
  line(s, 9.5f, 3.5f, 12, 2.5f, 0.6f, kWhite);
}

void attackGlyph(Sprite& s) { sword(s, kWhite, kWhite, kWhite, kWhite, kWhite); }

void inventoryGlyph(Sprite& s) {
  // Squares of 4 pixels every 5 leave one-pixel gaps, which the ring drawn by icon fills.
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) rect(s, 1 + i * 5, 1 + j * 5, 4, 4, kWhite);
}

void throwGlyph(Sprite& s) {
  disc(s, 12, 4, 2.6f, kWhite);
  for (int i = 0; i < 4; ++i) {
    float t = i / 4.f;
    // Traces a flight path: the dots sit at heights 14, 11.4, 9.5 and 8.4, rising less each time
    // on the way to the ball.
    disc(s, 2 + 7 * t, 14 - 12 * t + 6 * t * t, 0.9f, kWhite);
  }
}

// Red, lit from the upper left, with a dark rim: it marks the health bar.
SpritePtr heart() {
  Canvas s = canvas("ui.heart");
  const Rgba red = rgba(226, 36, 48);
  disc(*s, 5.2f, 5.8f, 3.6f, red);
  disc(*s, 10.8f, 5.8f, 3.6f, red);
  for (int y = 6; y < 15; ++y) {
    // The half-width shrinks from 7.4 at row 6 to 0 at row 14. The centres nearest the middle are
    // 0.5 away, so row 14 stays empty and the point is the two pixels of row 13.
    const float half = 7.4f * float(14 - y) / 8.f;
    for (int x = 0; x < 16; ++x)
      if (std::abs(x + 0.5f - 8.f) <= half) put(*s, x, y, red);
  }
  // Shading comes before the highlights and the ring: run after outline, it would darken the ring
  // and leave the red edge untouched.
  rimShade(*s, 0.7f);
  put(*s, 4, 4, rgba(255, 170, 170));
  put(*s, 5, 4, rgba(255, 170, 170));
  put(*s, 4, 5, rgba(255, 170, 170));
  outline(*s, rgba(40, 8, 10));
  return s;
}

void craftGlyph(Sprite& s) {
  rect(s, 3, 2, 10, 4, kWhite);
  rect(s, 11, 6, 2, 1, kWhite);
  rect(s, 7, 6, 2, 9, kWhite);
}

// ---- assembly -----------------------------------------------------------------------------

constexpr int kNoItem[] = {11, 12, 25, 27, 34, 36, 40, 41, 44, 46, 55};

void buildWorldBlocks(Pictures& p) {
  using Maker = SpritePtr (*)();
  // Pairs a block kind with its maker, the kind being the index into blocks. A kind listed twice
  // would keep the later picture without any warning. Makers that take arguments are called below,
  // and living things are added by buildLiving; none of them sets kinds 11 and 36.
  static constexpr std::pair<int, Maker> kMakers[] = {
      {0, soilBlock},      {1, chestBlock},      {2, leavesBlock},
      {3, trunkBlock},     {6, stoneBlock},      {7, lavaBlock},
      {8, waterBlock},     {9, torchBlock},      {10, craftingTableBlock},
      {12, grassTopBlock}, {14, sandBlock},      {15, egg},
      {16, planksBlock},   {20, bread},          {21, ladderBlock},
      {22, stairsBlock},   {23, bookshelfBlock}, {24, signBlock},
      {26, drumstick},     {27, luckyBlock},     {28, diamondBlock},
      {29, stoneSword},    {30, goldBlock},      {31, brickBlock},
      {32, spawnerBlock},  {33, hayBlock},       {35, cactusBlock},
      {39, cakeBlock},     {41, tntBlock},       {42, pumpkinBlock},
      {43, musicBlock},    {45, porkChop},       {46, fireBlock},
      {47, iceBlock},      {48, glassBlock},     {49, birchBlock},
      {52, bedrockBlock},  {53, andesiteBlock},  {55, grassTuft},
      {56, melonBlock},    {57, snowBlock},      {58, stoneBricksBlock},
  };
  for (auto [kind, make] : kMakers) p.blocks[kind] = make();
  p.blocks[4] = apple("item.apple", rgba(206, 32, 38), false);
  p.blocks[5] = apple("item.goldenApple", rgba(244, 198, 44), true);
  // The last argument is the noise seed. stone reads up to seed + 6, so seeds at least 10 apart
  // keep the ores from sharing noise.
  p.blocks[50] = oreBlock("block.goldOre", rgba(244, 200, 56), 500);
  p.blocks[51] = oreBlock("block.diamondOre", rgba(92, 226, 222), 510);
  p.blocks[54] = oreBlock("block.redstone", rgba(226, 30, 30), 540);
  p.blocks[37] = woolBlock("block.woolBlue", rgba(58, 82, 192), 370);
  p.blocks[38] = woolBlock("block.woolRed", rgba(178, 44, 40), 380);
  p.blocks[59] = woolBlock("block.woolYellow", rgba(236, 200, 50), 590);
  p.blocks[60] = woolBlock("block.woolCyan", rgba(40, 160, 170), 600);
}

void buildLiving(Pictures& p) {
  p.doorClosed = doorClosed();
  p.doorOpen = doorOpen();
  p.carrotYoung = carrotPlant("plant.carrotYoung", 4, false);
  p.carrotGrown = carrotPlant("plant.carrotGrown", 9, true);
  p.wheatYoung = wheatPlant("plant.wheatYoung", 7, rgba(128, 184, 64), false);
  p.wheatGrown = wheatPlant("plant.wheatGrown", 13, rgba(200, 168, 70), true);
  p.saplingGrown = sapling("plant.saplingGrown", 1.3f);
  p.zombieStand = zombie("creature.zombieStand", {"...pppppp...", "...pppppp...", "...ppp.ppp..", "...ppp.ppp..",
                                                  "...ppp.ppp..", "...ppp.ppp..", "...bbb.bbb..", "..bbbb.bbb.."});
  p.zombieWalk = zombie("creature.zombieWalk", {"...pppppp...", "...pppppp...", "..ppp..ppp..", "..ppp..ppp..",
                                                ".ppp....ppp.", ".ppp....ppp.", ".bbb....bbb.", "bbbb....bbb."});
  p.creeperStand = creeper("creature.creeperStand", {"..########..", "..###..###..", "..###..###..", ".####..####.",
                                                     ".####..####.", ".####..####."});
  p.creeperWalk = creeper("creature.creeperWalk", {"..########..", ".####..####.", ".###....###.", "###......###",
                                                   "###......###", "###......###"});
  p.pigPoses = animalPoses(kPig);
  p.chickenPoses = animalPoses(kChicken);
  // The single sprites are the standing poses, so animalPoses must have filled the arrays first.
  p.pigSprite = p.pigPoses[0];
  p.chickenSprite = p.chickenPoses[0];
  static constexpr const char* kPoseNames[] = {"stick.stand", "stick.runA", "stick.runB", "stick.attack"};
  for (int i = 0; i < 4; ++i) p.stickPoses[size_t(i)] = stickFigure(kPoseNames[i], kPoses[i]);
  p.blocks[13] = sapling("plant.sapling", 0.85f);
  // These kinds reuse pictures stored in the fields above and have to be assigned after them.
  // Kinds 18 and 19 show the young plant as a block, while buildItems gives them a different
  // picture as an item.
  p.blocks[17] = p.doorClosed;
  p.blocks[18] = p.carrotYoung;
  p.blocks[19] = p.wheatYoung;
  p.blocks[25] = p.chickenSprite;
  p.blocks[34] = p.zombieStand;
  p.blocks[40] = p.creeperStand;
  p.blocks[44] = p.pigSprite;
}

void buildItems(Pictures& p) {
  // Starts from all the block pictures and then changes the exceptions, so both block builders
  // must have run. A block picture assigned later would not reach items.
  p.items = p.blocks;
  for (int kind : kNoItem) p.items[size_t(kind)] = nullptr;
  p.items[18] = carrotItem();
  p.items[19] = wheatItem();
}

void buildSkyAndScreen(Pictures& p) {
  p.blank = canvas("blank");
  p.background = skyGradient();
  p.sun = sun();
  p.moon = moon();
  p.cloud = cloud();
  p.snowflake = snowflake();
  p.smoke = smoke();
  p.spark = spark();
  p.panel = panel();
  p.button = button("ui.button", false);
  p.buttonPressed = button("ui.buttonPressed", true);
  p.slotFrame = slotFrame();
  p.selectFrame = selectFrame();
  p.cellOutline = cellOutline();
  p.joystickBase = joystickBase();
  p.joystickKnob = joystickKnob();
  p.healthBar = bar("ui.health", rgba(255, 124, 124), rgba(222, 40, 40), rgba(158, 24, 24));
  p.healthBarBack = bar("ui.healthBack", rgba(20, 20, 20, 210), rgba(34, 34, 34, 210), rgba(20, 20, 20, 210));
  p.iconJump = icon("icon.jump", jumpGlyph);
  p.iconPause = icon("icon.pause", pauseGlyph);
  p.iconEat = icon("icon.eat", eatGlyph);
  p.iconAttack = icon("icon.attack", attackGlyph);
  p.iconInventory = icon("icon.inventory", inventoryGlyph);
  p.iconThrow = icon("icon.throw", throwGlyph);
  p.iconCraft = icon("icon.craft", craftGlyph);
  p.heart = heart();
}

Pictures build() {
  // The order matters for the first three calls: buildItems copies what the two before it have
  // stored.
  Pictures p;
  buildWorldBlocks(p);
  buildLiving(p);
  buildItems(p);
  buildSkyAndScreen(p);
  return p;
}

}  // namespace

const Pictures& pictures() {
  // Built once, on the first call, which therefore pays for drawing everything; the language makes
  // this initialisation safe across threads. The reference stays valid until the program shuts
  // down.
  static const Pictures built = build();
  return built;
}

// ---- menu icons ----------------------------------------------------------------------------

namespace {

void speaker(Sprite& s) {
  rect(s, 1, 6, 4, 5, kWhite);
  // The cone widens by one pixel above and below per column, from rows 5 to 11 up to rows 1 to 15,
  // staying centred on row 8 like the box beside it.
  for (int i = 0; i < 5; ++i) rect(s, 5 + i, 5 - i, 1, 7 + 2 * i, kWhite);
}

void soundOnGlyph(Sprite& s) {
  speaker(s);
  // Each wave is a column whose ends bend one pixel back towards the speaker. For top = 4 the
  // column covers rows 4 to 8 at x = 13, with end pixels at x = 12 in rows 3 and 9.
  for (auto [x, top] : {std::pair{11, 6}, std::pair{13, 4}}) {
    rect(s, x, top, 1, 16 - 2 * top - 3, kWhite);
    put(s, x - 1, top - 1, kWhite);
    put(s, x - 1, 16 - top - 3, kWhite);
  }
}

void soundOffGlyph(Sprite& s) {
  speaker(s);
  pixelLine(s, 11, 5, 15, 11, kWhite);
  pixelLine(s, 11, 11, 15, 5, kWhite);
}

void settingsGlyph(Sprite& s) {
  // Adds an eighth of a turn each time. The ninth value would be 6.283, just over the limit, so
  // exactly eight teeth are drawn.
  for (float a = 0; a < 6.28f; a += 0.785398f) line(s, 8, 8, 8 + 6.3f * std::cos(a), 8 + 6.3f * std::sin(a), 1.2f, kWhite);
  disc(s, 8, 8, 4.8f, kWhite);
  disc(s, 8, 8, 2.1f, kClear);
}

void quitGlyph(Sprite& s) {
  disc(s, 8, 9, 6.5f, kWhite);
  disc(s, 8, 9, 4.5f, kClear);
  // Opens the top of the ring, and the bar is then drawn in the gap. Swapping the two lines would
  // erase most of the bar.
  rect(s, 5, 0, 6, 7, kClear);
  rect(s, 7, 1, 2, 8, kWhite);
}

void closeGlyph(Sprite& s) {
  line(s, 3.5f, 3.5f, 12.5f, 12.5f, 1.1f, kWhite);
  line(s, 12.5f, 3.5f, 3.5f, 12.5f, 1.1f, kWhite);
}

void arrowGlyph(Sprite& s, bool left) {
  for (int i = 0; i < 7; ++i) {
    // i = 0 is the tip, at x = 4 for the left arrow and x = 11 for the right one. Column i covers
    // rows 7 - i to 8 + i, so the arrow is symmetric about the middle of the block.
    const int x = left ? 4 + i : 11 - i;
    rect(s, x, 8 - i - 1, 1, 2 * i + 2, kWhite);
  }
}

void playGlyph(Sprite& s) {
  // Integer division shortens the columns in pairs: 10, 10, 8, 8 and so on down to 2, 2, which
  // gives an even staircase edge.
  for (int i = 0; i < 10; ++i) rect(s, 4 + i, 3 + i / 2, 1, 10 - (i / 2) * 2, kWhite);
}

void resumeGlyph(Sprite& s) {
  rect(s, 2, 3, 2, 10, kWhite);
  // One column fewer than playGlyph: the triangle ends at x = 14, which leaves column 15 for the
  // ring.
  for (int i = 0; i < 9; ++i) rect(s, 6 + i, 3 + i / 2, 1, 10 - (i / 2) * 2, kWhite);
}

MenuPictures buildMenu() {
  MenuPictures m;
  m.soundOn = icon("icon.soundOn", soundOnGlyph);
  m.soundOff = icon("icon.soundOff", soundOffGlyph);
  m.settings = icon("icon.settings", settingsGlyph);
  m.quit = icon("icon.quit", quitGlyph);
  m.close = icon("icon.close", closeGlyph);
  // icon accepts a function of the sprite alone, so the lambdas fix the direction.
  m.arrowLeft = icon("icon.arrowLeft", [](Sprite& s) { arrowGlyph(s, true); });
  m.arrowRight = icon("icon.arrowRight", [](Sprite& s) { arrowGlyph(s, false); });
  m.play = icon("icon.play", playGlyph);
  m.resume = icon("icon.resume", resumeGlyph);
  return m;
}

}  // namespace

const MenuPictures& menuPictures() {
  // Kept apart from pictures(), so asking for the menu icons does not draw the game's pictures,
  // nor the other way round.
  static const MenuPictures built = buildMenu();
  return built;
}

}  // namespace art
