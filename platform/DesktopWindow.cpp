#include "platform/DesktopWindow.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/QuietDrivers.h"
#include "platform/Store.h"

namespace engine {

namespace {
constexpr const char* kX = "windowX";
constexpr const char* kY = "windowY";
constexpr const char* kWidth = "windowWidth";
constexpr const char* kHeight = "windowHeight";
constexpr const char* kFullscreen = "windowFullscreen";
constexpr int kMinSide = 64;
constexpr int kMaxSide = 8192;  // the same sides --size takes
constexpr int kUnset = -1;

// SDL_WINDOW_FULLSCREEN_DESKTOP includes the SDL_WINDOW_FULLSCREEN bit, so this is true for either
// kind.
bool fullscreen(SDL_Window* w) { return (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

// The usable area of the display the rectangle overlaps most, if any
// display shows a good piece of it.
std::optional<SDL_Rect> displayUnder(const SDL_Rect& r) {
  std::optional<SDL_Rect> best;
  int bestArea = 0;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect bounds, common;
    if (SDL_GetDisplayUsableBounds(i, &bounds) != 0 || !SDL_IntersectRect(&r, &bounds, &common)) continue;
    if (common.w < kMinSide || common.h < kMinSide || common.w * common.h <= bestArea) continue;
    best = bounds;
    bestArea = common.w * common.h;
  }
  return best;
}

// The widest and tallest any display offers: no window is made larger.
SDL_Rect largestDisplay() {
  SDL_Rect most{0, 0, kMaxSide, kMaxSide};
  int w = 0, h = 0;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i)
    if (SDL_Rect b; SDL_GetDisplayUsableBounds(i, &b) == 0) {
      w = std::max(w, b.w);
      h = std::max(h, b.h);
    }
  if (w >= kMinSide && h >= kMinSide) most = {0, 0, std::min(w, kMaxSide), std::min(h, kMaxSide)};
  return most;
}

bool sideInRange(int side) { return side >= kMinSide && side <= kMaxSide; }

// What was set but could not be reached, or that nothing was set.
std::string unreachableDisplay() {
  std::string named;
  for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* value = std::getenv(var); value && *value)
      named += std::string(named.empty() ? "" : ", ") + var + "=" + value;
  if (named.empty()) return "no display was found (DISPLAY and WAYLAND_DISPLAY are not set)";
  return "no display could be reached (" + named + ")";
}

}  // namespace

std::vector<std::string> DesktopWindow::storeKeys() { return {kX, kY, kWidth, kHeight, kFullscreen}; }

std::string DesktopWindow::missingDisplay() {
  preferQuietVideoDrivers();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::string("no display could be opened (") + SDL_GetError() + ")";
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const bool invisible = driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy"));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (invisible && !(asked && *asked)) return unreachableDisplay();
  return "";
}

DesktopWindow::DesktopWindow(SDL_Window* window, Store& store, bool sizeGiven) : window_(window), store_(store) {
  restore(sizeGiven);
  if (SDL_Renderer* r = SDL_GetRenderer(window_)) {
    SDL_RendererInfo info{};
    // A successful request is not enough: the renderer must also report the flag afterwards.
    vsync_ = SDL_RenderSetVSync(r, 1) == 0 && SDL_GetRendererInfo(r, &info) == 0 &&
             (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  }
}

// A stored size or place is only a wish: it is kept to what the displays
// can show, and one no window can have (a side outside 64..8192, a place
// on no display) is forgotten rather than tried.
void DesktopWindow::restore(bool sizeGiven) {
  SDL_GetWindowPosition(window_, &x_, &y_);
  SDL_GetWindowSize(window_, &w_, &h_);
  const int w = store_.getInt(kWidth, kUnset), h = store_.getInt(kHeight, kUnset);
  const int x = store_.getInt(kX, kUnset), y = store_.getInt(kY, kUnset);
  const bool hasSize = store_.hasKey(kWidth) || store_.hasKey(kHeight);
  const bool sizeUsable = sideInRange(w) && sideInRange(h);
  if (hasSize && !sizeUsable) forget({kWidth, kHeight});
  const SDL_Rect most = largestDisplay();
  if (!sizeGiven && sizeUsable) {
    w_ = std::min(w, most.w);
    h_ = std::min(h, most.h);
    SDL_SetWindowSize(window_, w_, h_);
  }
  if (store_.hasKey(kX) && store_.hasKey(kY)) {
    if (const std::optional<SDL_Rect> screen = displayUnder({x, y, w_, h_})) {
      // The whole window on that display, as far as it fits.
      x_ = std::clamp(x, screen->x, std::max(screen->x, screen->x + screen->w - w_));
      y_ = std::clamp(y, screen->y, std::max(screen->y, screen->y + screen->h - h_));
      SDL_SetWindowPosition(window_, x_, y_);
    } else {
      forget({kX, kY});  // a screen that is no longer there
    }
  }
  if (store_.getInt(kFullscreen, 0) == 1) SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void DesktopWindow::forget(std::initializer_list<const char*> keys) {
  store_.writeTogether([&] {
    for (const char* key : keys) store_.deleteKey(key);
  });
}

void DesktopWindow::toggleFullscreen() {
  if (!fullscreen(window_)) {
    // Must run before the switch, because noteWindowed() ignores a fullscreen window.
    noteWindowed();
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  // Back to the window as it was, whatever the window manager remembers.
  SDL_SetWindowFullscreen(window_, 0);
  SDL_SetWindowSize(window_, w_, h_);
  SDL_SetWindowPosition(window_, x_, y_);
}

void DesktopWindow::handle(const SDL_Event& e) {
  if (e.type != SDL_WINDOWEVENT) return;
  if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) noteWindowed();
}

// Fullscreen has the display's size; what comes back is the window's own.
void DesktopWindow::noteWindowed() {
  const Uint32 flags = SDL_GetWindowFlags(window_);
  if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED))
    return;
  SDL_GetWindowPosition(window_, &x_, &y_);
  SDL_GetWindowSize(window_, &w_, &h_);
}

void DesktopWindow::remember() {
  // When fullscreen this changes nothing, so the last windowed rectangle is stored beside the
  // fullscreen flag.
  noteWindowed();
  store_.setInt(kX, x_);
  store_.setInt(kY, y_);
  store_.setInt(kWidth, w_);
  store_.setInt(kHeight, h_);
  store_.setInt(kFullscreen, fullscreen(window_) ? 1 : 0);
}

}  // namespace engine
