#include "platform/Input.h"

#include <algorithm>

namespace engine {

void Input::beginFrame() {
  // Ended touches are gone; a tap lifted in the frame it began ends now, so
  // it is seen begun and then ended; the rest settle until moved again.
  touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
                 touches_.end());
  for (auto& t : touches_) {
    t.phase = t.upPending ? TouchPhase::Ended : TouchPhase::Stationary;
    t.upPending = false;
  }
  pointerDown_ = pointerUp_ = focusLost_ = false;
  down_.fill(false);
}

Touch* Input::findTouch(int finger) {
  for (auto& t : touches_)
    if (t.fingerId == finger) return &t;
  return nullptr;
}

void Input::fingerDown(int finger, Vec2 pos) {
  if (Touch* t = findTouch(finger)) {
    t->phase = TouchPhase::Began;
    t->position = pos;
    t->ownedByUi = false;
    t->upPending = false;
  } else {
    touches_.push_back({finger, TouchPhase::Began, pos, false, false});
  }
  if (pointerFinger_ < 0) {
    pointerFinger_ = finger;
    pointerDown_ = pointerHeld_ = true;
    pointerPos_ = pos;
  }
}

void Input::fingerMove(int finger, Vec2 pos) {
  if (Touch* t = findTouch(finger)) {
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
    t->position = pos;
  }
  // A mouse moving with no button down still points.
  if (finger == pointerFinger_ || (pointerFinger_ < 0 && finger == 0)) pointerPos_ = pos;
}

void Input::fingerUp(int finger, Vec2 pos) {
  if (Touch* t = findTouch(finger)) {
    // A tap that begins and ends inside one frame still counts as begun.
    if (t->phase != TouchPhase::Began)
      t->phase = TouchPhase::Ended;
    else
      t->upPending = true;
    t->position = pos;
  }
  if (finger == pointerFinger_) {
    pointerFinger_ = -1;
    pointerUp_ = true;
    pointerHeld_ = false;
    pointerPos_ = pos;
  }
}

void Input::forgetTouches() {
  touches_.clear();
  worldTouches_.clear();
  pointerFinger_ = -1;
  pointerDown_ = pointerUp_ = pointerHeld_ = false;
}

void Input::setButton(VirtualButton b, bool held) {
  size_t i = size_t(b);
  if (held && !held_[i]) down_[i] = true;
  held_[i] = held;
}

void Input::claimForUi(int finger) {
  if (Touch* t = findTouch(finger)) t->ownedByUi = true;
}

void Input::finishFrame() {
  worldTouches_.clear();
  for (auto& t : touches_)
    if (!t.ownedByUi) worldTouches_.push_back(t);
}

}  // namespace engine
