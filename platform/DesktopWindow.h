#pragma once
#include <initializer_list>
#include <string>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace engine {

class Store;

// The desktop window's life beyond drawing: whether one can be opened at
// all, where it stood last time, fullscreen, and vsync.
class DesktopWindow {
 public:
  // Why no window can be opened here, or "" when one can. SDL falls back
  // to an invisible window without a display, which would run unseen.
  static std::string missingDisplay();
  // The store keys of the remembered window.
  static std::vector<std::string> storeKeys();

  // Puts the window where it was when the game last closed (unless the
  // size was asked for), and asks the renderer to wait for vsync.
  DesktopWindow(SDL_Window* window, Store& store, bool sizeGiven);
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  void toggleFullscreen();
  // Window events: moves and resizes of the windowed window are remembered.
  void handle(const SDL_Event& e);
  // Writes the windowed size and place, and fullscreen, into the store.
  void remember();
  // The renderer's presents wait for the display's refresh.
  bool vsync() const { return vsync_; }

 private:
  void restore(bool sizeGiven);
  void forget(std::initializer_list<const char*> keys);
  void noteWindowed();

  SDL_Window* window_;
  Store& store_;
  int x_ = 0, y_ = 0, w_ = 0, h_ = 0;
  bool vsync_ = false;
};

}  // namespace engine
