#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/RenderBackend.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

// True for the name a GL driver gives itself (GL_RENDERER) when it draws on the CPU.
bool isCpuRasterizer(std::string_view glRendererName);

// RenderBackend over SDL_Renderer, drawing either into a window or into a
// memory surface. The offscreen kind needs no display and no video
// subsystem, so screenshots can be taken on a headless server.
//
// Drawing goes straight into the window (or the surface). Small pictures
// come out of texture atlases, batched into few geometry calls; opaque ones
// are copied, not blended.
//
// Screenshots: call saveScreenshot(path) after endFrame(); it writes the frame
// that was just finished. In a window, call captureNextFrame() before that
// frame: its pixels are read back in endFrame, just before it is shown, so
// the picture is exactly what the window shows and no other frame pays.
class SdlRender : public RenderBackend {
 public:
  // Resizable, high-DPI window with an accelerated renderer; SDL's software
  // renderer when there is none or the only GL rasterizes on the CPU (unless
  // SDL_RENDER_DRIVER names one). Vsync off because the engine paces frames.
  // Null on failure.
  static std::unique_ptr<SdlRender> createWindow(const std::string& title, int w, int h);
  // Draws into a w x h RGBA surface. Null on failure.
  static std::unique_ptr<SdlRender> createOffscreen(int w, int h);

  ~SdlRender() override;
  SdlRender(const SdlRender&) = delete;
  SdlRender& operator=(const SdlRender&) = delete;

  // Real pixel size of what is drawn (larger than the window on high DPI).
  Vec2 outputSize() const override;
  void beginFrame(Color clear) override;
  void drawSprite(const Sprite& sprite, Rect dst, Color tint, bool flipX) override;
  void fillRect(Rect dst, Color color) override;
  void drawText(const std::string& text, Vec2 origin, float pixelHeight, Color color, TextAlign align) override;
  void endFrame() override;
  bool saveScreenshot(const std::string& path) override;

  SDL_Window* window() const { return window_; }
  // How many geometry calls the last frame's pictures took.
  int lastGeometryCalls() const { return lastGeometryCalls_; }
  // Mouse positions come in window points; drawing is in output pixels.
  Vec2 windowToOutput(Vec2 windowPoint) const;
  void captureNextFrame() { captureNext_ = true; }
  bool wantsFrame() const override { return captureNext_; }

 private:
  struct Caches;
  SdlRender(SDL_Window* window, SDL_Renderer* renderer, SDL_Surface* surface);
  bool readBackFrame();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;    // offscreen: the drawing itself
  SDL_Surface* lastFrame_ = nullptr;  // window: pixels of the last captured frame
  std::unique_ptr<Caches> caches_;
  bool captureNext_ = false;
  bool lastFrameFresh_ = false;
  bool ttfReady_ = false;
  int lastGeometryCalls_ = 0;
};

}  // namespace engine
