/*
 * Draws small frames through SdlRender, saves them as PNG files and reads single pixels back to
 * check colours, mirroring, tints, blending, text placement and draw order. A test creates a
 * renderer, puts its drawing between beginFrame and endFrame, then saves into a TempDir that is
 * removed when the test ends. loadPng brings the picture into one fixed pixel layout, which pixel
 * and brightBox rely on. The window test also has to ask for a capture before the frame it wants
 * to save, while the offscreen tests save without asking. The last test draws nothing and only
 * checks how driver names are sorted into CPU and hardware ones.
 */
#include "platform/SdlRender.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using engine::Color;
using engine::SdlRender;
using engine::Sprite;
using engine::TextAlign;

struct Rgb {
  int r, g, b;
};

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Converting to RGBA32 fixes the bytes in memory as red, green, blue, alpha on any machine,
// whatever format the PNG was loaded in. The loaded surface is freed on return, and a failed load
// or conversion gives a null Surface.
Surface loadPng(const std::string& path) {
  Surface loaded(IMG_Load(path.c_str()));
  if (!loaded) return nullptr;
  return Surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

Rgb pixel(SDL_Surface* s, int x, int y) {
  // Rows are pitch bytes apart, which may be more than four times the width. Nothing checks the
  // bounds, so x and y must lie inside a surface that came from loadPng.
  const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
  return {p[0], p[1], p[2]};
}

// Two steps of slack per channel absorb rounding: half of 255 may come out as 127 or 128.
void expectNear(Rgb actual, Rgb expected, const char* what) {
  EXPECT_NEAR(actual.r, expected.r, 2) << what;
  EXPECT_NEAR(actual.g, expected.g, 2) << what;
  EXPECT_NEAR(actual.b, expected.b, 2) << what;
}

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sdlrender_XXXXXX").string();
    // mkdtemp replaces the X characters inside pattern itself, so pattern holds the real directory
    // name once the call succeeds. An empty path_ records failure and keeps the destructor from
    // removing anything.
    path_ = mkdtemp(pattern.data()) ? pattern : "";
  }
  ~TempDir() {
    // With an error_code, remove_all reports failure through it instead of throwing a filesystem
    // error, which must not escape a destructor.
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Left half red, right half green.
std::shared_ptr<Sprite> redGreen() {
  auto s = Sprite::make("redGreen", 2, 1);
  // Pixels are written as red, green, blue, alpha from the highest byte to the lowest, so
  // 0xff0000ff is opaque red.
  s->pixels = {0xff0000ffu, 0x00ff00ffu};
  return s;
}

// Bounding box of pixels much brighter than the blue clear colour's red channel.
SDL_Rect brightBox(SDL_Surface* s, SDL_Rect area) {
  // The box starts inside out, so the first bright pixel sets all four edges. An x1 still at -1
  // means none was found, and the result is then an empty rectangle.
  int x0 = area.x + area.w, y0 = area.y + area.h, x1 = -1, y1 = -1;
  for (int y = area.y; y < area.y + area.h; ++y)
    for (int x = area.x; x < area.x + area.w; ++x)
      if (pixel(s, x, y).r > 128) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
  return x1 < 0 ? SDL_Rect{0, 0, 0, 0} : SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

TEST(SpriteMake, GivesEachSpriteItsOwnIdAndClearPixels) {
  auto a = Sprite::make("a", 3, 2), b = Sprite::make("b", 3, 2);
  EXPECT_NE(a->id, 0u);
  EXPECT_NE(a->id, b->id);
  EXPECT_EQ(a->pixels, std::vector<uint32_t>(6, 0));
  EXPECT_EQ(a->name, "a");
}

TEST(SdlRender, OffscreenDrawsSpritesRectsAndTextWithoutADisplay) {
  // Another test in the same process may already have started the video subsystem, so the check is
  // that its state did not change rather than that it is off.
  bool videoBefore = SDL_WasInit(SDL_INIT_VIDEO) != 0;
  auto render = SdlRender::createOffscreen(96, 64);
  ASSERT_NE(render, nullptr);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO) != 0, videoBefore) << "offscreen must not need the video subsystem";
  EXPECT_EQ(render->outputSize(), engine::Vec2(96, 64));
  auto sprite = redGreen();
  auto white = Sprite::make("white", 1, 1);
  white->pixels = {0xffffffffu};

  render->beginFrame(Color::rgb8(0, 0, 255));
  // The empty colour argument leaves the picture untinted, so the red and green halves come back
  // at full strength.
  render->drawSprite(*sprite, {0, 0, 16, 8}, {}, false);
  render->drawSprite(*sprite, {0, 8, 16, 8}, {}, true);
  render->drawSprite(*white, {16, 0, 8, 8}, {1, 0, 0, 1}, false);
  // White at half alpha over blue gives 0.5 * 255 + 0.5 * 0 = 128 for red and green, while blue
  // stays at 255.
  render->drawSprite(*white, {16, 8, 8, 8}, {1, 1, 1, 0.5f}, false);
  render->fillRect({24, 0, 8, 8}, {1, 1, 1, 0.5f});
  render->drawText("HI", {48, 40}, 16, {1, 1, 1, 1}, TextAlign::Center);
  render->drawText("HI", {4, 56}, 12, {1, 1, 1, 1}, TextAlign::Left);
  render->endFrame();

  TempDir dir;
  std::string path = dir.file("frame.png");
  ASSERT_TRUE(render->saveScreenshot(path));
  Surface png = loadPng(path);
  ASSERT_NE(png, nullptr) << IMG_GetError();
  ASSERT_EQ(png->w, 96);
  ASSERT_EQ(png->h, 64);

  // The picture covers x 0 to 16 with its seam at 8. Sampling at 2 and 13 stays well clear of the
  // seam, where scaling could mix the two colours.
  expectNear(pixel(png.get(), 2, 4), {255, 0, 0}, "unflipped left half");
  expectNear(pixel(png.get(), 13, 4), {0, 255, 0}, "unflipped right half");
  expectNear(pixel(png.get(), 2, 12), {0, 255, 0}, "flipped left half");
  expectNear(pixel(png.get(), 13, 12), {255, 0, 0}, "flipped right half");
  expectNear(pixel(png.get(), 20, 4), {255, 0, 0}, "colour tint");
  expectNear(pixel(png.get(), 20, 12), {128, 128, 255}, "alpha tint blends");
  expectNear(pixel(png.get(), 28, 4), {128, 128, 255}, "translucent rect blends");
  expectNear(pixel(png.get(), 60, 4), {0, 0, 255}, "untouched background");

  // The searched area surrounds (48, 40) and leaves out the sprites above and the left-aligned
  // text, so the box measures the centred text alone. Both coordinates are the text's middle, with
  // more slack for height because the glyphs need not fill the line.
  SDL_Rect centred = brightBox(png.get(), {32, 24, 32, 32});
  ASSERT_GT(centred.w, 6) << "centred text was not drawn";
  EXPECT_NEAR(centred.x + centred.w / 2.0, 48, 2);
  EXPECT_NEAR(centred.y + centred.h / 2.0, 40, 3);
  SDL_Rect left = brightBox(png.get(), {0, 48, 32, 16});
  ASSERT_GT(left.w, 4) << "left-aligned text was not drawn";
  EXPECT_NEAR(left.x, 4, 2);
}

TEST(SdlRender, SavingIntoAMissingDirectoryFails) {
  auto render = SdlRender::createOffscreen(8, 8);
  ASSERT_NE(render, nullptr);
  // A complete frame is drawn first, so the failure comes from the path and not from having
  // nothing to save.
  render->beginFrame({});
  render->endFrame();
  EXPECT_FALSE(render->saveScreenshot("/nonexistent_dir_for_sure/frame.png"));
}

// A window draws straight into what it shows: a screenshot is the frame
// captured just before it was shown, and a frame nobody asked for is not
// kept. The dummy video driver stands in for a display.
TEST(SdlRender, AWindowScreenshotIsTheCapturedFrameAsShown) {
  // The hint has to be set before the window is created, as that is when SDL picks its driver. It
  // is reset straight afterwards so that later tests are not affected.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  auto render = SdlRender::createWindow("test", 32, 24);
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (!render) GTEST_SKIP() << "no dummy video driver";
  // (16, 12) is the middle of a 32 by 24 window, so it must map to the middle of the output even
  // if the output has a different pixel size.
  EXPECT_EQ(render->windowToOutput({16, 12}), render->outputSize() * 0.5f);
  auto sprite = redGreen();
  render->captureNextFrame();
  render->beginFrame(Color::rgb8(0, 0, 255));
  render->fillRect({0, 0, 8, 8}, Color::rgb8(255, 0, 0));
  render->drawSprite(*sprite, {8, 8, 16, 8}, {}, true);
  render->endFrame();

  TempDir dir;
  std::string path = dir.file("window.png");
  ASSERT_TRUE(render->saveScreenshot(path));
  Surface png = loadPng(path);
  ASSERT_NE(png, nullptr);
  expectNear(pixel(png.get(), 2, 2), {255, 0, 0}, "drawn rect");
  expectNear(pixel(png.get(), 10, 12), {0, 255, 0}, "mirrored picture, left half");
  expectNear(pixel(png.get(), 21, 12), {255, 0, 0}, "mirrored picture, right half");
  expectNear(pixel(png.get(), 28, 20), {0, 0, 255}, "clear colour");

  // The capture request covered one frame only. This second frame was not asked for, so saving
  // must fail rather than write the first picture again.
  render->beginFrame(Color::rgb8(0, 0, 0));
  render->endFrame();
  EXPECT_FALSE(render->saveScreenshot(dir.file("later.png"))) << "no stale picture of an earlier frame";
}

// Pictures in a row that come from one atlas go out in one call; switching
// between opaque and see-through pictures keeps the order they were drawn in.
TEST(SdlRender, PicturesInARowGoOutTogetherInDrawOrder) {
  auto render = SdlRender::createOffscreen(64, 16);
  ASSERT_NE(render, nullptr);
  auto solid = [](const char* name, uint32_t rgba) {
    auto s = Sprite::make(name, 2, 2);
    s->pixels.assign(4, rgba);
    return s;
  };
  auto red = solid("red", 0xff0000ffu), green = solid("green", 0x00ff00ffu);
  auto veil = solid("veil", 0xffffff80u);  // white, half see-through
  render->beginFrame(Color::rgb8(0, 0, 0));
  // Green and red alternate in 2-pixel columns across the full width of 64. Both are opaque, so
  // changing picture alone must not start a new call.
  for (int i = 0; i < 32; ++i) render->drawSprite(i % 2 ? *red : *green, {float(2 * i), 0, 2, 8}, {}, false);
  render->endFrame();
  EXPECT_EQ(render->lastGeometryCalls(), 1) << "32 blocks of two kinds";

  render->beginFrame(Color::rgb8(0, 0, 0));
  render->drawSprite(*green, {0, 0, 16, 16}, {}, false);
  render->drawSprite(*veil, {0, 0, 16, 16}, {}, false);
  render->drawSprite(*red, {8, 0, 8, 16}, {}, false);
  render->drawSprite(*green, {32, 0, 8, 16}, {1, 1, 1, 0.5f}, false);  // an opaque picture faded
  render->endFrame();
  // The order is opaque, see-through, opaque, see-through, and each switch starts a new call.
  // Grouping the two opaque pictures would save a call but put the red underneath the veil.
  EXPECT_EQ(render->lastGeometryCalls(), 4);
  TempDir dir;
  ASSERT_TRUE(render->saveScreenshot(dir.file("order.png")));
  Surface png = loadPng(dir.file("order.png"));
  ASSERT_NE(png, nullptr);
  // The veil's alpha of 0x80 is 128 of 255, so white over green lifts red and blue to about 128
  // and leaves green at 255.
  expectNear(pixel(png.get(), 4, 8), {128, 255, 128}, "the veil over the green");
  expectNear(pixel(png.get(), 12, 8), {255, 0, 0}, "the red over the veil");
  expectNear(pixel(png.get(), 36, 8), {0, 128, 0}, "faded green over black");
}

// Real driver names: the CPU ones are passed over for SDL's own software renderer, hardware ones kept.
TEST(SdlRender, GlDriversThatDrawOnTheCpuAreKnownByName) {
  struct Case {
    const char* name;
    bool cpu;
  };
  // The AMD entry contains "LLVM" and is still hardware, so that word alone cannot decide. An
  // empty name counts as hardware too.
  static constexpr Case kCases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},
      {"Mesa X11 swrast", true},
      {"Google SwiftShader", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
      {"", false},
  };
  for (const Case& c : kCases) EXPECT_EQ(engine::isCpuRasterizer(c.name), c.cpu) << c.name;
}

}  // namespace
