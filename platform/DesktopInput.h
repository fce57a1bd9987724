#pragma once
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/Math.h"

struct _SDL_GameController;
typedef struct _SDL_GameController SDL_GameController;
union SDL_Event;
struct SDL_KeyboardEvent;
struct SDL_TouchFingerEvent;

namespace engine {

class DesktopWindow;
class Engine;
class Input;
class SdlRender;
struct Control;

// Desktop controls: SDL events become the engine's input. The mouse is
// finger 0, touch-screen fingers are 1 and up. Keys and pad buttons act
// through the engine's bindings, on their press and release events, so
// a key tapped between two frames still acts once.
class DesktopInput {
 public:
  DesktopInput(SdlRender& render, DesktopWindow* window);
  DesktopInput(const DesktopInput&) = delete;
  DesktopInput& operator=(const DesktopInput&) = delete;
  ~DesktopInput();

  // Feeds this frame's events; false once the window was closed.
  bool poll(Engine& engine);

 private:
  void handle(const SDL_Event& e, Engine& engine);
  Vec2 mousePoint(int x, int y) const;
  void fingerEvent(Input& in, int finger, bool down, Vec2 pos);
  void touch(const SDL_TouchFingerEvent& f, unsigned type, Input& in);
  int touchSlot(long long id);
  void keyDown(const SDL_KeyboardEvent& k, Engine& engine);
  void keyUp(const SDL_KeyboardEvent& k, Engine& engine);
  // A bound key or pad button went down or up.
  void control(const Control& c, bool down, Engine& engine);
  void releaseAll(Engine& engine);
  void addPad(int deviceIndex);
  void removePad(int id);
  Vec2 stickAxes() const;
  void updateAxes(Engine& engine);
  void syncTextInput(Engine& engine);

  SdlRender& render_;
  DesktopWindow* window_;
  std::map<int, SDL_GameController*> pads_;
  std::map<long long, int> fingers_;
  std::vector<int> downThisFrame_;
  std::vector<std::pair<int, Vec2>> deferredUps_;
  std::set<std::pair<bool, std::string>> held_;  // bound controls held down: (pad, name)
  bool closed_ = false;
};

}  // namespace engine
