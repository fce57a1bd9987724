#pragma once
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;  // screen pixels, origin top-left
  bool ownedByUi = false;
  bool upPending = false;  // lifted in the frame it began: it ends next frame
};

// Buttons fed by keys and the gamepad (the on-screen ones are UI buttons).
// The item actions click their on-screen buttons (Button::shortcut).
enum class VirtualButton {
  Jump, Pause, Slot1, Slot2, Slot3, Slot4, Slot5, Slot6, Slot7,
  Inventory, Eat, Throw, Attack,
  Count
};

// A key or pad button named the way SDL names it ("Space", "Left", "A";
// "a", "start", "dpleft"), so stored bindings stay readable.
struct Control {
  bool pad = false;
  std::string name;
  bool operator==(const Control&) const = default;
};

// What the player did this frame. Raw events come from SDL or from a
// script; the UI claims the touches that land on it, and the world only
// ever sees the rest through touchCount()/touch().
class Input {
 public:
  // World touches: the ones that did not land on a UI element.
  int touchCount() const { return int(worldTouches_.size()); }
  const Touch& touch(int i) const { return worldTouches_[size_t(i)]; }
  // Every touch, UI-owned or not.
  const std::vector<Touch>& allTouches() const { return touches_; }

  // The primary pointer: the first finger down (the mouse is finger 0,
  // a touch screen's fingers 1 and up) until it lifts; with none down, the
  // mouse. Later fingers (a jump while the joystick is held) leave it be.
  bool pointerDown() const { return pointerDown_; }
  bool pointerUp() const { return pointerUp_; }
  bool pointerHeld() const { return pointerHeld_; }
  Vec2 pointerPosition() const { return pointerPos_; }
  // The finger that is the pointer, or -1 while none is down.
  int pointerFinger() const { return pointerFinger_; }

  bool buttonDown(VirtualButton b) const { return down_[size_t(b)]; }
  bool buttonHeld(VirtualButton b) const { return held_[size_t(b)]; }
  // Keyboard / gamepad stick (or a script's values), each axis in -1..1 (up is +y).
  Vec2 axes() const { return overridden_ ? overrideAxes_ : axes_; }
  // The window lost focus, or a phone app is going to the background.
  bool focusLost() const { return focusLost_; }
  // The player last used a touch screen rather than a mouse.
  bool touchScreen() const { return touchScreen_; }

  // Remapping: after startCapture() the next key or pad button pressed is
  // kept for takeCaptured() instead of acting.
  void startCapture() {
    capturing_ = true;
    captured_.reset();
  }
  void cancelCapture() { capturing_ = false; }
  bool capturing() const { return capturing_; }
  std::optional<Control> takeCaptured() { return std::exchange(captured_, std::nullopt); }

  // --- feeding (backends and scripts) ---
  void beginFrame();
  void fingerDown(int finger, Vec2 pos);
  void fingerMove(int finger, Vec2 pos);
  void fingerUp(int finger, Vec2 pos);
  void setButton(VirtualButton b, bool held);
  void setAxes(Vec2 a) { axes_ = a; }
  void setPointerPosition(Vec2 p) { pointerPos_ = p; }
  // Script values that hold until changed, whatever keys or sticks say.
  void overrideAxes(Vec2 a) {
    overridden_ = true;
    overrideAxes_ = a;
  }
  // A primary-pointer press and release at `p` this frame, delivered to a
  // UI element directly (no touch reaches the world).
  void pressPointerAt(Vec2 p) {
    pointerDown_ = pointerUp_ = true;
    pointerPos_ = p;
  }
  void pointerDownAt(Vec2 p) {
    pointerDown_ = pointerHeld_ = true;
    pointerPos_ = p;
  }
  void pointerUpAt(Vec2 p) {
    pointerUp_ = true;
    pointerHeld_ = false;
    pointerPos_ = p;
  }
  void setFocusLost() { focusLost_ = true; }
  void setTouchScreen(bool touch) { touchScreen_ = touch; }
  // A press while capturing; false when nobody is capturing.
  bool capture(const Control& c) {
    if (!capturing_) return false;
    captured_ = c;
    capturing_ = false;
    return true;
  }
  // Every finger down is let go of silently: what it does until it lifts
  // counts for nothing (a page covered while it was held).
  void forgetTouches();
  Touch* findTouch(int finger);
  void claimForUi(int finger);
  void finishFrame();  // builds the world touch list

 private:
  std::vector<Touch> touches_;
  std::vector<Touch> worldTouches_;
  bool pointerDown_ = false, pointerUp_ = false, pointerHeld_ = false;
  int pointerFinger_ = -1;
  Vec2 pointerPos_;
  std::array<bool, size_t(VirtualButton::Count)> down_{}, held_{};
  Vec2 axes_;
  Vec2 overrideAxes_;
  bool overridden_ = false;
  bool focusLost_ = false;
  bool touchScreen_ = false;
  bool capturing_ = false;
  std::optional<Control> captured_;
};

}  // namespace engine
