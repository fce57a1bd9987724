#include "platform/DesktopInput.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>

#ifdef __EMSCRIPTEN__
#include "platform/BrowserPage.h"
#endif
#include "platform/DesktopWindow.h"
#include "platform/Engine.h"
#include "platform/SdlRender.h"

namespace engine {

namespace {
constexpr float kStickDeadZone = 0.25f;
constexpr float kStickFullScale = 32767.f;

bool altHeld(const SDL_KeyboardEvent& k) { return (k.keysym.mod & KMOD_ALT) != 0; }
bool isEnter(SDL_Scancode s) { return s == SDL_SCANCODE_RETURN || s == SDL_SCANCODE_KP_ENTER; }

Control keyControl(SDL_Scancode s) { return {false, SDL_GetScancodeName(s)}; }
Control padControl(Uint8 button) {
  const char* name = SDL_GameControllerGetStringForButton(SDL_GameControllerButton(button));
  return {true, name ? name : ""};
}
}  // namespace

DesktopInput::DesktopInput(SdlRender& render, DesktopWindow* window) : render_(render), window_(window) {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    std::fprintf(stderr, "luckystick: no gamepads (%s)\n", SDL_GetError());
  SDL_StopTextInput();  // SDL starts with text input on; only the keyboard overlay wants it
}

DesktopInput::~DesktopInput() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
  SDL_StopTextInput();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool DesktopInput::poll(Engine& engine) {
  Input& in = engine.input();
  for (auto [finger, pos] : deferredUps_) in.fingerUp(finger, pos);
  deferredUps_.clear();
  downThisFrame_.clear();
  syncTextInput(engine);
  for (SDL_Event e; SDL_PollEvent(&e);) handle(e, engine);
  updateAxes(engine);
  return !closed_;
}

void DesktopInput::handle(const SDL_Event& e, Engine& engine) {
  Input& in = engine.input();
  switch (e.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      in.setFocusLost();
      break;
    case SDL_WINDOWEVENT:
      if (window_) window_->handle(e);
      // What the window showed may be gone: the next frame is drawn whatever it holds.
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
        engine.redrawNextFrame();
      // Keys let go while another window has the focus never come back up.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        in.setFocusLost();
        releaseAll(engine);
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      if (e.button.button == SDL_BUTTON_LEFT) {
        if (e.type == SDL_MOUSEBUTTONDOWN) in.setTouchScreen(false);
        fingerEvent(in, 0, e.type == SDL_MOUSEBUTTONDOWN, mousePoint(e.button.x, e.button.y));
      } else if (e.button.button == SDL_BUTTON_RIGHT && !engine.keyboard().active()) {
        // The right mouse button swings; the left one is the pointer.
        in.setButton(VirtualButton::Attack, e.type == SDL_MOUSEBUTTONDOWN);
      }
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID) in.fingerMove(0, mousePoint(e.motion.x, e.motion.y));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      touch(e.tfinger, e.type, in);
      break;
    case SDL_KEYDOWN:
      keyDown(e.key, engine);
      break;
    case SDL_KEYUP:
      keyUp(e.key, engine);
      break;
    case SDL_TEXTINPUT:
      if (auto session = engine.keyboard().active()) session->type(e.text.text);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      control(padControl(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN, engine);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      addPad(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      removePad(e.cdevice.which);
      break;
    default:
      break;
  }
}

Vec2 DesktopInput::mousePoint(int x, int y) const { return render_.windowToOutput({float(x), float(y)}); }

// A release in the same frame as its press waits for the next frame, so
// the touch is seen as begun and then as ended.
void DesktopInput::fingerEvent(Input& in, int finger, bool down, Vec2 pos) {
  if (down) {
    in.fingerDown(finger, pos);
    downThisFrame_.push_back(finger);
  } else if (std::find(downThisFrame_.begin(), downThisFrame_.end(), finger) != downThisFrame_.end()) {
    deferredUps_.push_back({finger, pos});
  } else {
    in.fingerUp(finger, pos);
  }
}

void DesktopInput::touch(const SDL_TouchFingerEvent& f, unsigned type, Input& in) {
  Vec2 out = render_.outputSize();
  Vec2 pos{f.x * out.x, f.y * out.y};
  if (type == SDL_FINGERDOWN) {
    in.setTouchScreen(true);
    return fingerEvent(in, touchSlot(f.fingerId), true, pos);
  }
  auto it = fingers_.find(f.fingerId);
  if (it == fingers_.end()) return;
  if (type == SDL_FINGERMOTION) return in.fingerMove(it->second, pos);
  fingerEvent(in, it->second, false, pos);
  fingers_.erase(it);
}

// The lowest free finger number from 1 up.
int DesktopInput::touchSlot(long long id) {
  if (auto it = fingers_.find(id); it != fingers_.end()) return it->second;
  int slot = 1;
  while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == slot; })) ++slot;
  fingers_[id] = slot;
  return slot;
}

// While the keyboard overlay is open, keys edit its text instead of
// playing. F11 and Alt+Enter switch fullscreen whatever the bindings say.
void DesktopInput::keyDown(const SDL_KeyboardEvent& k, Engine& engine) {
  const SDL_Scancode s = k.keysym.scancode;
  if (KeyboardHandle session = engine.keyboard().active()) {
    if (s == SDL_SCANCODE_BACKSPACE) session->backspace();
    if (isEnter(s) && !k.repeat) session->finish(KeyboardStatus::Done);
    if (s == SDL_SCANCODE_ESCAPE && !k.repeat) session->finish(KeyboardStatus::Canceled);
    return;
  }
  if (k.repeat) return;
  if (s == SDL_SCANCODE_F11 || (isEnter(s) && altHeld(k))) {
    if (window_) window_->toggleFullscreen();
    return;
  }
  control(keyControl(s), true, engine);
}

void DesktopInput::keyUp(const SDL_KeyboardEvent& k, Engine& engine) {
  control(keyControl(k.keysym.scancode), false, engine);
}

void DesktopInput::control(const Control& c, bool down, Engine& engine) {
  Input& in = engine.input();
  const std::pair<bool, std::string> key{c.pad, c.name};
  if (!down) {
    if (!held_.erase(key)) return;  // its press went to the overlay or to a capture
  } else {
    if (in.capture(c)) return;
    if (!c.pad && engine.keyboard().active()) return;
    held_.insert(key);
  }
  const auto action = engine.bindings().actionOf(c);
  if (!action) return;
  const VirtualButton b = actionInfo(*action).button;
  if (b == VirtualButton::Count) return;  // a move: the axes follow at the end of the poll
  // Held while any control bound to it is held.
  bool held = false;
  for (const auto& [pad, name] : held_) held |= engine.bindings().actionOf({pad, name}) == action;
  in.setButton(b, held);
}

void DesktopInput::releaseAll(Engine& engine) {
  const auto held = held_;
  for (const auto& [pad, name] : held) control({pad, name}, false, engine);
}

void DesktopInput::addPad(int deviceIndex) {
  if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex)) {
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    if (!pads_.emplace(id, pad).second) SDL_GameControllerClose(pad);  // already open
  }
}

void DesktopInput::removePad(int id) {
  if (auto it = pads_.find(id); it != pads_.end()) {
    SDL_GameControllerClose(it->second);
    pads_.erase(it);
  }
}

// The first pad whose left stick is out of its dead zone (up is +y).
Vec2 DesktopInput::stickAxes() const {
  for (auto& [id, pad] : pads_) {
    Vec2 v{SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX) / kStickFullScale,
           -SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY) / kStickFullScale};
    if (v.length() > kStickDeadZone) return {std::clamp(v.x, -1.f, 1.f), std::clamp(v.y, -1.f, 1.f)};
  }
  return {};
}

// Held move controls push the stick; without any, the pad's stick does.
// Keys held while typing on a sign do not walk.
void DesktopInput::updateAxes(Engine& engine) {
  const bool typing = engine.keyboard().active() != nullptr;
  Vec2 push;
  bool any = false;
  for (const auto& [pad, name] : held_) {
    if (typing && !pad) continue;
    const auto a = engine.bindings().actionOf({pad, name});
    if (!a || actionInfo(*a).button != VirtualButton::Count) continue;
    push = push + actionInfo(*a).push;
    any = true;
  }
  engine.input().setAxes(any ? Vec2{std::clamp(push.x, -1.f, 1.f), std::clamp(push.y, -1.f, 1.f)} : stickAxes());
}

void DesktopInput::syncTextInput(Engine& engine) {
  const bool want = engine.keyboard().active() != nullptr;
  if (want && !SDL_IsTextInputActive()) SDL_StartTextInput();
  if (!want && SDL_IsTextInputActive()) SDL_StopTextInput();
#ifdef __EMSCRIPTEN__
  browser::followKeyboard(engine.keyboard());  // a phone raises its keyboard for the page's field
#endif
}

}  // namespace engine
