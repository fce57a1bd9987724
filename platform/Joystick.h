#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {

// The on-screen joystick: dragged by a touch or the mouse, it reports
// horizontal and vertical values in -1..1. When nobody drags it, the
// keyboard / gamepad / script axes drive it, so every input source feeds
// the same two values. Child 0, if any, is the knob picture.
class Joystick : public Behaviour<Joystick> {
 public:
  float handleRange = 80;  // reference pixels from centre to full deflection
  float deadZone = 0;

  float horizontal() const { return value().x; }
  float vertical() const { return value().y; }
  // Read from this frame's input whenever asked, so it never lags a frame
  // behind whoever reads it first.
  Vec2 value() const;

  void update() override;
};

}  // namespace engine
