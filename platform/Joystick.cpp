/*
 * Turns a captured touch, or else the input axes, into a stick value and moves the knob picture to
 * match.
 */
#include "platform/Joystick.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Ui.h"

namespace engine {

Vec2 Joystick::value() const {
  Engine& e = engine();
  Vec2 screen = e.screenSize();
  int finger;
  Touch* touch = e.ui().capturingFinger(gameObject(), finger) ? e.input().findTouch(finger) : nullptr;
  if (touch) {
    float k = uiUnit(gameObject(), screen);
    Vec2 c = uiRect(gameObject(), screen).center();
    // Dividing by the range in screen pixels makes full deflection 1: with handleRange 80 and k 2,
    // a touch 160 pixels right gives x = 1. Screen y grows downwards, so it is negated.
    Vec2 d{(touch->position.x - c.x) / (handleRange * k), -(touch->position.y - c.y) / (handleRange * k)};
    float len = d.length();
    if (len > 1) d = d * (1 / len);
    if (len < deadZone) d = {};
    return d;
  }
  Vec2 a = e.input().axes();
  return {std::clamp(a.x, -1.f, 1.f), std::clamp(a.y, -1.f, 1.f)};
}

void Joystick::update() {
  Vec2 v = value();
  GameObject* knob = gameObject().child(0);
  if (!knob) return;
  if (auto* rt = knob->get<RectTransform>()) rt->offset = {v.x * handleRange, -v.y * handleRange};
}

}  // namespace engine
