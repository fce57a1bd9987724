#pragma once
#include "platform/Component.h"

namespace game {

// The on-screen jump button: a press (or Space / gamepad A) makes the
// player jump, except on a ladder, where pushing up climbs instead.
class JumpButton : public engine::Behaviour<JumpButton> {
 public:
  void onPointerDown() override;
  void update() override;
};

// The jump rule every jump input shares: Jump() unless on a ladder.
void jumpUnlessClimbing();

}  // namespace game
