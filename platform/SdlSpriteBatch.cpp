#include "platform/SdlSpriteBatch.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

constexpr int kAtlasSide = 1024;
constexpr int kLargestPlaced = 128;  // bigger pictures (backgrounds, web images) go on their own
constexpr int kPadding = 1;          // edge pixels repeated around each picture: no bleeding when scaled

Uint8 channel(float v) { return Uint8(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

// The sprite's pixels with a repeated edge all round, mirrored if asked.
std::vector<uint32_t> padded(const Sprite& s, bool mirror) {
  const int w = s.width + 2 * kPadding, h = s.height + 2 * kPadding;
  std::vector<uint32_t> out(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int sx = std::clamp(x - kPadding, 0, s.width - 1), sy = std::clamp(y - kPadding, 0, s.height - 1);
      if (mirror) sx = s.width - 1 - sx;
      out[size_t(y) * size_t(w) + size_t(x)] = s.pixels[size_t(sy) * size_t(s.width) + size_t(sx)];
    }
  return out;
}

}  // namespace

bool isOpaque(const Sprite& s) {
  return std::all_of(s.pixels.begin(), s.pixels.end(), [](uint32_t p) { return (p & 0xffu) == 0xffu; });
}

// One texture filled shelf by shelf, left to right.
struct SdlSpriteBatch::Atlas {
  SDL_Texture* texture = nullptr;
  Uint32 format = 0;
  int x = 0, y = 0, shelf = 0;

  Atlas(SDL_Renderer* r, Uint32 fmt, SDL_BlendMode blend) : format(fmt) {
    texture = SDL_CreateTexture(r, fmt, SDL_TEXTUREACCESS_STATIC, kAtlasSide, kAtlasSide);
    if (!texture) return;
    SDL_SetTextureBlendMode(texture, blend);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);  // pixel art stays crisp
  }
  ~Atlas() {
    if (texture) SDL_DestroyTexture(texture);
  }
  Atlas(const Atlas&) = delete;
  Atlas& operator=(const Atlas&) = delete;

  // Room for a w x h picture (padding included), or false.
  bool reserve(int w, int h, SDL_Rect& at) {
    if (!texture || w > kAtlasSide || h > kAtlasSide) return false;
    if (x + w > kAtlasSide) {
      x = 0;
      y += shelf;
      shelf = 0;
    }
    if (y + h > kAtlasSide) return false;
    at = {x, y, w, h};
    x += w;
    shelf = std::max(shelf, h);
    return true;
  }

  bool upload(const Sprite& s, bool mirror, const SDL_Rect& at) {
    std::vector<uint32_t> pixels = padded(s, mirror);
    // 0xRRGGBBAA packed in a uint32 is SDL's RGBA8888 on any endianness.
    std::vector<uint32_t> converted(pixels.size());
    const int pitch = at.w * 4;
    if (SDL_ConvertPixels(at.w, at.h, SDL_PIXELFORMAT_RGBA8888, pixels.data(), pitch, format, converted.data(),
                          pitch) != 0)
      return false;
    return SDL_UpdateTexture(texture, &at, converted.data(), pitch) == 0;
  }
};

SdlSpriteBatch::SdlSpriteBatch(SDL_Renderer* renderer, Uint32 opaqueFormat)
    : renderer_(renderer),
      opaque_(std::make_unique<Atlas>(renderer, opaqueFormat, SDL_BLENDMODE_NONE)),
      blended_(std::make_unique<Atlas>(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_BLENDMODE_BLEND)) {}

SdlSpriteBatch::~SdlSpriteBatch() = default;

const SdlSpriteBatch::Placement* SdlSpriteBatch::place(const Sprite& s, bool flipX, bool opaque) {
  const uint64_t key = (uint64_t(s.id) << 2) | (uint64_t(flipX) << 1) | uint64_t(opaque);
  if (auto it = placed_.find(key); it != placed_.end()) return it->second.atlas ? &it->second : nullptr;
  Placement& p = placed_[key];  // stays empty when there is no room: never tried again
  // A renderer without textures in the format drawn into blends opaque pictures too.
  Atlas& atlas = opaque && opaque_->texture ? *opaque_ : *blended_;
  SDL_Rect at;
  if (!atlas.reserve(s.width + 2 * kPadding, s.height + 2 * kPadding, at) || !atlas.upload(s, flipX, at))
    return nullptr;
  p.atlas = &atlas;
  p.rect = {at.x + kPadding, at.y + kPadding, s.width, s.height};
  return &p;
}

bool SdlSpriteBatch::add(const Sprite& s, Rect dst, Color tint, bool flipX) {
  if (s.id == 0 || s.width <= 0 || s.height <= 0 || s.width > kLargestPlaced || s.height > kLargestPlaced ||
      s.pixels.size() != size_t(s.width) * size_t(s.height))
    return false;
  auto known = opaqueSprites_.find(s.id);
  if (known == opaqueSprites_.end()) known = opaqueSprites_.emplace(s.id, isOpaque(s)).first;
  const Placement* p = place(s, flipX, known->second && tint.a >= 1);
  if (!p) return false;
  if (p->atlas != queuedFrom_) flush();
  queuedFrom_ = p->atlas;
  const float u0 = float(p->rect.x) / kAtlasSide, v0 = float(p->rect.y) / kAtlasSide;
  const float u1 = float(p->rect.x + p->rect.w) / kAtlasSide, v1 = float(p->rect.y + p->rect.h) / kAtlasSide;
  const SDL_Color c{channel(tint.r), channel(tint.g), channel(tint.b), channel(tint.a)};
  const int first = int(vertices_.size());
  // Corners clockwise from the top left; the two triangles share the
  // diagonal, the shape SDL's software renderer draws as one rectangle copy.
  vertices_.push_back({{dst.x, dst.y}, c, {u0, v0}});
  vertices_.push_back({{dst.x + dst.w, dst.y}, c, {u1, v0}});
  vertices_.push_back({{dst.x + dst.w, dst.y + dst.h}, c, {u1, v1}});
  vertices_.push_back({{dst.x, dst.y + dst.h}, c, {u0, v1}});
  for (int corner : {0, 1, 2, 0, 2, 3}) indices_.push_back(first + corner);
  return true;
}

void SdlSpriteBatch::flush() {
  if (!vertices_.empty() && queuedFrom_) {
    SDL_RenderGeometry(renderer_, queuedFrom_->texture, vertices_.data(), int(vertices_.size()), indices_.data(),
                       int(indices_.size()));
    ++calls_;
  }
  vertices_.clear();
  indices_.clear();
  queuedFrom_ = nullptr;
}

int SdlSpriteBatch::takeCallCount() { return std::exchange(calls_, 0); }

}  // namespace engine
