/*
 * Sprites, rectangles and text are drawn through one SDL renderer, which targets either a window
 * or an offscreen surface. Sprites are offered to a batch first; a picture the batch refuses, a
 * rectangle or a text flushes the batch before it is drawn, so things still cover each other in
 * call order. Textures for single pictures and rendered texts are kept in Caches between frames.
 * beginFrame() advances the frame counter and clears the target, and endFrame() flushes what is
 * queued, trims the texts and shows the frame. A window frame can be saved only if its capture was
 * requested before endFrame(), while the offscreen surface can be saved directly.
 */
#include "platform/SdlRender.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>
#ifndef __EMSCRIPTEN__
#include <SDL2/SDL_opengl.h>
#endif

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/SdlSpriteBatch.h"

#include "platform/Fonts.h"
#include "platform/QuietDrivers.h"
#include "platform/SpritePng.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::make(std::string name, int w, int h) {
  // Ids start at 1, which leaves 0 to mean "no stable identity" in drawSprite(). The counter is
  // atomic so that sprites made on different threads still get different ids.
  static std::atomic<uint32_t> lastId{0};
  auto sprite = std::make_shared<Sprite>();
  sprite->name = std::move(name);
  sprite->width = std::max(w, 0);
  sprite->height = std::max(h, 0);
  sprite->pixels.assign(size_t(sprite->width) * size_t(sprite->height), 0);
  sprite->id = ++lastId;
  return sprite;
}

namespace {

constexpr size_t kMaxTextTextures = 256;
constexpr size_t kMaxSpriteTextures = 4096;

// Out-of-range values are clamped before scaling, so the result fits a byte: 0.5 gives 127.5,
// rounded to 128, and 1.7 gives 255.
Uint8 channel(float v) { return Uint8(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

#ifndef __EMSCRIPTEN__
// A GL driver that rasterizes on the CPU draws each frame slower than SDL's own software renderer writing
// straight into the window (over a core at 720p against about a third), so such a driver is passed over.
bool glRasterizesOnTheCpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  // Comparing six characters accepts both "opengl" and "opengles2". Other renderers have no GL
  // context to ask, so they leave here.
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0)
    return false;
  using GetString = const GLubyte*(APIENTRY*)(GLenum);
  // Looked up at run time through SDL, so the program need not link the GL library for this one
  // call.
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const GLubyte* name = getString ? getString(GL_RENDERER) : nullptr;
  return name && isCpuRasterizer(reinterpret_cast<const char*>(name));
}
#endif

// The first renderer SDL offers, unless it is GL done on the CPU and the player did not ask for a driver.
SDL_Renderer* windowRenderer(SDL_Window* window) {
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
#ifndef __EMSCRIPTEN__
  // A driver named through the hint is kept even if it rasterizes on the CPU.
  const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (renderer && !(asked && *asked) && glRasterizesOnTheCpu(renderer)) {
    SDL_DestroyRenderer(renderer);
    // Without this SDL may present the window surface through an accelerated renderer, which could
    // bring the rejected GL driver back. It has to be set before the software renderer below is
    // created.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer = nullptr;
  }
#endif
  // Reached both when no accelerated renderer could be created and when the one offered was passed
  // over.
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  return renderer;
}

// The modulation stays on the texture, and cached textures are shared between draws, so it is set
// again before each copy.
void applyTint(SDL_Texture* texture, Color tint) {
  SDL_SetTextureColorMod(texture, channel(tint.r), channel(tint.g), channel(tint.b));
  SDL_SetTextureAlphaMod(texture, channel(tint.a));
}

SDL_Surface* newRgbaSurface(int w, int h) {
  // RGBA32 means the bytes lie in memory as R, G, B, A on any endianness; readBackFrame() asks for
  // the same format when it fills such a surface.
  return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
}

// An opaque picture is kept in the format drawn into and copied, not blended.
SDL_Texture* textureFromSprite(SDL_Renderer* renderer, const Sprite& sprite, Uint32 opaqueFormat, bool opaque) {
  // The pixel count must match the size, or the conversion below would read past the end of the
  // vector.
  if (sprite.width <= 0 || sprite.height <= 0 || sprite.pixels.size() != size_t(sprite.width) * size_t(sprite.height))
    return nullptr;
  // 0xRRGGBBAA packed in a uint32 is exactly SDL's RGBA8888 on any endianness.
  Uint32 format = opaque ? opaqueFormat : Uint32(SDL_PIXELFORMAT_RGBA8888);
  SDL_Texture* texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, sprite.width, sprite.height);
  if (!texture && opaque) {  // a renderer without textures in the format drawn into: blend it after all
    opaque = false;
    format = SDL_PIXELFORMAT_RGBA8888;
    texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, sprite.width, sprite.height);
  }
  if (!texture) return nullptr;
  // Four bytes per pixel serve as the pitch on both sides. If the target format is narrower, the
  // rows of the converted buffer merely end in unused bytes.
  const int pitch = sprite.width * 4;
  std::vector<uint32_t> converted(sprite.pixels.size());
  if (SDL_ConvertPixels(sprite.width, sprite.height, SDL_PIXELFORMAT_RGBA8888, sprite.pixels.data(), pitch, format,
                        converted.data(), pitch) != 0) {
    SDL_DestroyTexture(texture);
    return nullptr;
  }
  SDL_UpdateTexture(texture, nullptr, converted.data(), pitch);
  SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);  // pixel art stays crisp
  return texture;
}

// A picture much bigger than the screen (a sky) costs SDL its whole size
// even where it is cut off: keep only the source pixels that show, widened
// to whole pixels so each lands exactly where it would have.
bool visiblePart(const Sprite& sprite, bool flipX, Vec2 screen, SDL_Rect& src, SDL_FRect& dst) {
  // A sprite 100 wide drawn at x = -50 with width 200 has kx = 2. On a screen 80 wide, the first
  // visible column is 50 / 2 = 25 and the end is 130 / 2 = 65, so 40 columns land at x = 0 with
  // width 80. Mirrored, the source starts at 100 - 25 - 40 = 35.
  const float kx = dst.w / float(sprite.width), ky = dst.h / float(sprite.height);
  auto cut = [](float start, float scale, float limit, int pixels, int& first, int& count) {
    first = std::clamp(int(std::floor((0 - start) / scale)), 0, pixels);
    const int end = std::clamp(int(std::ceil((limit - start) / scale)), 0, pixels);
    count = end - first;
  };
  int x0, nx, y0, ny;
  cut(dst.x, kx, screen.x, sprite.width, x0, nx);
  cut(dst.y, ky, screen.y, sprite.height, y0, ny);
  // Nothing of the picture reaches the screen; src and dst are left as they were.
  if (nx <= 0 || ny <= 0) return false;
  dst = {dst.x + float(x0) * kx, dst.y + float(y0) * ky, float(nx) * kx, float(ny) * ky};
  src = {flipX ? sprite.width - x0 - nx : x0, y0, nx, ny};  // a mirrored picture shows its other end there
  return true;
}

}  // namespace

// Holds what was made from the renderer or from SDL_ttf, so that release() can free it while both
// still exist.
struct SdlRender::Caches {
  struct Text {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    uint64_t lastUsed = 0;
  };
  // Pictures drawn on their own, by sprite id and whether drawn opaque.
  std::unordered_map<uint64_t, SDL_Texture*> sprites;
  // By line height in pixels.
  std::unordered_map<int, TTF_Font*> fonts;
  // By height, alignment and string, as built in text(); the colour is not part of the key.
  std::unordered_map<std::string, Text> texts;
  std::unique_ptr<SdlSpriteBatch> batch;
  Uint32 opaqueFormat = SDL_PIXELFORMAT_RGBA8888;  // the format drawn into
  // Set when SDL_ttf does not start or a font fails to open. From then on only heights already in
  // `fonts` can render new texts, and the error is printed once rather than for each text.
  bool fontMissing = false;
  // Raised by beginFrame() and compared with Text::lastUsed to tell which texts the current frame
  // drew.
  uint64_t frame = 0;

  void clearSprites() {
    for (auto& [id, texture] : sprites) SDL_DestroyTexture(texture);
    sprites.clear();
  }
  void clearTexts() {
    for (auto& [key, text] : texts) SDL_DestroyTexture(text.texture);
    texts.clear();
  }
  // Keeps only what this frame drew, so a changing text cannot grow without bound.
  void trimTexts() {
    // Up to 256 texts stay cached even when unused. With 300 cached and 40 of them drawn this
    // frame, the other 260 are freed. This must run before the frame counter moves on, or no entry
    // would count as used.
    if (texts.size() <= kMaxTextTextures) return;
    for (auto it = texts.begin(); it != texts.end();) {
      if (it->second.lastUsed == frame) {
        ++it;
      } else {
        SDL_DestroyTexture(it->second.texture);
        it = texts.erase(it);
      }
    }
  }
  // Must run before the renderer is destroyed and before TTF_Quit(), since textures belong to the
  // first and fonts to the second.
  void release() {
    batch.reset();
    clearSprites();
    clearTexts();
    for (auto& [size, font] : fonts) TTF_CloseFont(font);
    fonts.clear();
  }

  TTF_Font* font(int pixelHeight);
  const Text* text(SDL_Renderer* renderer, const std::string& s, int pixelHeight, TextAlign align);
};

// Opens the font so that its line height matches `pixelHeight`.
TTF_Font* SdlRender::Caches::font(int pixelHeight) {
  if (auto it = fonts.find(pixelHeight); it != fonts.end()) return it->second;
  if (fontMissing) return nullptr;
  TTF_Font* opened = openFontWithLineHeight(pixelHeight);
  if (!opened) {
    std::fprintf(stderr, "SdlRender: no font could be opened (%s); text is not drawn\n", TTF_GetError());
    fontMissing = true;
    return nullptr;
  }
  fonts[pixelHeight] = opened;
  return opened;
}

const SdlRender::Caches::Text* SdlRender::Caches::text(SDL_Renderer* renderer, const std::string& s, int pixelHeight,
                                                       TextAlign align) {
  // The two numbers come first, so a slash inside the text cannot make two different requests
  // share a key: height 20, alignment 1 and "a/b" give "20/1/a/b".
  std::string key = std::to_string(pixelHeight) + '/' + std::to_string(int(align)) + '/' + s;
  if (auto it = texts.find(key); it != texts.end()) {
    it->second.lastUsed = frame;
    return &it->second;
  }
  TTF_Font* f = font(pixelHeight);
  if (!f) return nullptr;
  // Indexed by the value of TextAlign, so the order here must follow its enumerators; kAnchor in
  // drawText() depends on the same order.
  static constexpr int kWrapAlign[] = {TTF_WRAPPED_ALIGN_LEFT, TTF_WRAPPED_ALIGN_CENTER, TTF_WRAPPED_ALIGN_RIGHT};
  // The alignment is state of the font, which is shared by texts of this height, so it is set
  // before each rendering. The wrap length of 0 passed below breaks lines only at newlines.
  TTF_SetFontWrappedAlign(f, kWrapAlign[int(align)]);
  // Rendered white once; the colour is applied as a modulation when drawn.
  SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), SDL_Color{255, 255, 255, 255}, 0);
  if (!surface) return nullptr;
  // Stamped with the current frame so that trimTexts() keeps it at the end of this one.
  Text entry{SDL_CreateTextureFromSurface(renderer, surface), surface->w, surface->h, frame};
  SDL_FreeSurface(surface);
  if (!entry.texture) return nullptr;
  SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
  // Pointers to elements of an unordered_map survive a rehash, so the result stays valid until the
  // entry is erased.
  return &(texts[key] = entry);
}

// Takes ownership of the pointers. The create functions pass either a window or a surface and null
// for the other, and later code tells the two modes apart by window_.
SdlRender::SdlRender(SDL_Window* window, SDL_Renderer* renderer, SDL_Surface* surface)
    : window_(window), renderer_(renderer), surface_(surface), caches_(std::make_unique<Caches>()) {
  // Asks for nearest-pixel sampling. The hint is read when a texture is created, so it is set
  // before the batch or any cached texture exists.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  ttfReady_ = TTF_Init() == 0;  // refcounted by SDL_ttf
  if (!ttfReady_) {
    std::fprintf(stderr, "SdlRender: TTF_Init failed (%s); text is not drawn\n", TTF_GetError());
    caches_->fontMissing = true;
  }
  caches_->opaqueFormat = window_ ? SDL_GetWindowPixelFormat(window_) : surface_->format->format;
  if (caches_->opaqueFormat == SDL_PIXELFORMAT_UNKNOWN) caches_->opaqueFormat = SDL_PIXELFORMAT_RGBA8888;
  caches_->batch = std::make_unique<SdlSpriteBatch>(renderer_, caches_->opaqueFormat);
}

SdlRender::~SdlRender() {
  // Textures and fonts go first, then the renderer, and only then the surface or window it draws
  // into.
  caches_->release();
  if (ttfReady_) TTF_Quit();
  if (lastFrame_) SDL_FreeSurface(lastFrame_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) {
    SDL_DestroyWindow(window_);
    // Pairs with the SDL_InitSubSystem() in createWindow(); an offscreen renderer never started
    // video.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

// Matches anywhere in the name and ignores case, so "llvmpipe (LLVM, 256 bits)" and "Google
// SwiftShader" both count as CPU drivers.
bool isCpuRasterizer(std::string_view glRendererName) {
  static constexpr std::string_view kCpuDrivers[] = {"llvmpipe", "softpipe", "swrast", "software", "swiftshader"};
  std::string lower(glRendererName);
  // The lambda takes unsigned char because tolower() is undefined for negative values, which a
  // plain char may hold.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return std::any_of(std::begin(kCpuDrivers), std::end(kCpuDrivers),
                     [&](std::string_view driver) { return lower.find(driver) != std::string::npos; });
}

std::unique_ptr<SdlRender> SdlRender::createWindow(const std::string& title, int w, int h) {
  preferQuietVideoDrivers();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "SdlRender: cannot start video (%s)\n", SDL_GetError());
    return nullptr;
  }
  // Read when the renderer is created, so it must come before windowRenderer(). With it off,
  // presenting does not wait for the display.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  // With high DPI allowed, the output may have more pixels than the window has units;
  // windowToOutput() converts between the two.
  SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                        SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
  SDL_Renderer* renderer = nullptr;
  if (window) renderer = windowRenderer(window);
  if (!renderer) {
    // Printed before the cleanup, so that SDL_GetError() still tells why the window or renderer
    // failed.
    std::fprintf(stderr, "SdlRender: cannot open a window (%s)\n", SDL_GetError());
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  return std::unique_ptr<SdlRender>(new SdlRender(window, renderer, nullptr));
}

std::unique_ptr<SdlRender> SdlRender::createOffscreen(int w, int h) {
  // Sizes below 1 are raised to 1, so a zero or negative request still yields a surface.
  SDL_Surface* surface = newRgbaSurface(std::max(w, 1), std::max(h, 1));
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "SdlRender: cannot create an offscreen renderer (%s)\n", SDL_GetError());
    if (surface) SDL_FreeSurface(surface);
    return nullptr;
  }
  return std::unique_ptr<SdlRender>(new SdlRender(nullptr, renderer, surface));
}

Vec2 SdlRender::outputSize() const {
  int w = 0, h = 0;
  // If the query fails, an offscreen renderer falls back to the size of its surface, while a
  // window reports 0 by 0.
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 && surface_) {
    w = surface_->w;
    h = surface_->h;
  }
  return {float(w), float(h)};
}

Vec2 SdlRender::windowToOutput(Vec2 windowPoint) const {
  if (!window_) return windowPoint;
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  if (ww <= 0 || wh <= 0) return windowPoint;
  Vec2 out = outputSize();
  // In a window 800 units wide with an output of 1600 pixels, x = 100 becomes 100 * 1600 / 800 =
  // 200.
  return {windowPoint.x * out.x / float(ww), windowPoint.y * out.y / float(wh)};
}

void SdlRender::beginFrame(Color clear) {
  ++caches_->frame;
  // Past the limit the whole cache is dropped, and pictures still in use are built again at their
  // next draw.
  if (caches_->sprites.size() > kMaxSpriteTextures) caches_->clearSprites();
  // The count is taken and thrown away, so lastGeometryCalls_ covers only calls made since this
  // point.
  caches_->batch->takeCallCount();
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  // The alpha of the clear colour is ignored: the frame starts out opaque.
  SDL_SetRenderDrawColor(renderer_, channel(clear.r), channel(clear.g), channel(clear.b), 255);
  SDL_RenderClear(renderer_);
}

void SdlRender::drawSprite(const Sprite& sprite, Rect dst, Color tint, bool flipX) {
  if (dst.w <= 0 || dst.h <= 0 || tint.a <= 0) return;
  // A sprite the batch accepts is finished here and reaches the renderer at a later flush.
  if (caches_->batch->add(sprite, dst, tint, flipX)) return;
  caches_->batch->flush();  // whatever was queued lies under this
  // Opaque textures are copied without blending, which would ignore a tint alpha below 1, so the
  // tint has to be opaque as well.
  const bool opaque = tint.a >= 1 && isOpaque(sprite);
  SDL_Texture* texture = nullptr;
  bool cached = sprite.id != 0;  // a sprite not made by Sprite::make has no stable identity
  if (cached) {
    // The lowest bit holds the opaque flag, so one sprite can have both textures cached: id 5 uses
    // key 10 when blended and 11 when opaque.
    const uint64_t key = (uint64_t(sprite.id) << 1) | uint64_t(opaque);
    auto it = caches_->sprites.find(key);
    if (it == caches_->sprites.end())
      it = caches_->sprites.emplace(key, textureFromSprite(renderer_, sprite, caches_->opaqueFormat, opaque)).first;
    texture = it->second;
  } else {
    texture = textureFromSprite(renderer_, sprite, caches_->opaqueFormat, opaque);
  }
  // For a cached sprite the null is remembered too, so a picture that gave no texture is not
  // converted again at each draw.
  if (!texture) return;
  applyTint(texture, tint);
  SDL_Rect src{0, 0, sprite.width, sprite.height};
  SDL_FRect rect{dst.x, dst.y, dst.w, dst.h};
  if (visiblePart(sprite, flipX, outputSize(), src, rect)) {
    if (flipX)
      SDL_RenderCopyExF(renderer_, texture, &src, &rect, 0.0, nullptr, SDL_FLIP_HORIZONTAL);
    else
      SDL_RenderCopyF(renderer_, texture, &src, &rect);
  }
  if (!cached) SDL_DestroyTexture(texture);
}

void SdlRender::fillRect(Rect dst, Color color) {
  if (dst.w <= 0 || dst.h <= 0) return;
  // Sprites queued earlier must lie under the rectangle, so they are drawn now.
  caches_->batch->flush();
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, channel(color.r), channel(color.g), channel(color.b), channel(color.a));
  SDL_FRect rect{dst.x, dst.y, dst.w, dst.h};
  SDL_RenderFillRectF(renderer_, &rect);
}

void SdlRender::drawText(const std::string& text, Vec2 origin, float pixelHeight, Color color, TextAlign align) {
  // Heights are rounded to whole pixels, which also limits how many fonts are opened: 14.6 and
  // 15.2 share the font for 15, and anything below 0.5 draws nothing.
  int px = int(std::lround(pixelHeight));
  if (text.empty() || px < 1 || color.a <= 0) return;
  const Caches::Text* entry = caches_->text(renderer_, text, px, align);
  if (!entry) return;
  caches_->batch->flush();
  // The origin is the left edge, centre or right edge of the text, and its vertical middle. A
  // centred text of 101 by 20 pixels at (200, 50) starts at x = round(149.5) = 150 and y = 40.
  static constexpr float kAnchor[] = {0.f, 0.5f, 1.f};
  // Whole pixels keep glyph edges sharp.
  SDL_FRect rect{std::round(origin.x - kAnchor[int(align)] * float(entry->w)),
                 std::round(origin.y - float(entry->h) / 2), float(entry->w), float(entry->h)};
  applyTint(entry->texture, color);
  SDL_RenderCopyF(renderer_, entry->texture, nullptr, &rect);
}

// Copies what the renderer currently targets into lastFrame_.
bool SdlRender::readBackFrame() {
  Vec2 size = outputSize();
  int w = std::max(1, int(size.x)), h = std::max(1, int(size.y));
  // The surface is reused while the output size stays the same and is made anew after a resize.
  if (!lastFrame_ || lastFrame_->w != w || lastFrame_->h != h) {
    if (lastFrame_) SDL_FreeSurface(lastFrame_);
    lastFrame_ = newRgbaSurface(w, h);
  }
  // Stays false if the surface could not be made or the read failed, so saveScreenshot() does not
  // write a stale picture.
  lastFrameFresh_ = lastFrame_ && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, lastFrame_->pixels,
                                                       lastFrame_->pitch) == 0;
  return lastFrameFresh_;
}

// The frame is drawn straight into the window; only a frame asked for by
// captureNextFrame() is read back, just before it is shown.
void SdlRender::endFrame() {
  // Comes first, because sprites still queued would otherwise be missing from the frame that is
  // read back or shown.
  caches_->batch->flush();
  lastGeometryCalls_ = caches_->batch->takeCallCount();
  caches_->trimTexts();
  lastFrameFresh_ = false;
  // Clears the request as it reads it, so one call captures one frame. Offscreen the request is
  // dropped, since the surface itself holds the picture.
  bool capture = std::exchange(captureNext_, false);
  if (!window_) {
    SDL_RenderFlush(renderer_);  // the surface must hold the finished frame
    return;
  }
  // Once presented, the back buffer no longer has defined contents, so the pixels are read first.
  if (capture) readBackFrame();
  SDL_RenderPresent(renderer_);
}

bool SdlRender::saveScreenshot(const std::string& path) {
  // A captured window frame can be saved until the next endFrame() clears lastFrameFresh_;
  // offscreen, the surface is saved as it stands.
  SDL_Surface* frame = window_ ? (lastFrameFresh_ ? lastFrame_ : nullptr) : surface_;
  if (!frame) {
    std::fprintf(stderr, "SdlRender: no finished frame to save to %s (call captureNextFrame() before it)\n",
                 path.c_str());
    return false;
  }
  // savePng() returns a description of the problem, and an empty string means the file was
  // written.
  if (std::string problem = savePng(frame, path); !problem.empty()) {
    std::fprintf(stderr, "SdlRender: cannot save screenshot %s (%s)\n", path.c_str(), problem.c_str());
    return false;
  }
  return true;
}

}  // namespace engine
