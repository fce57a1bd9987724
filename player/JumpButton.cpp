/*
 * Sends pointer presses and the virtual Jump button through one rule, which does nothing without a
 * display or player, or while penjanje is set.
 */
#include "player/JumpButton.h"

#include "platform/Engine.h"
#include "player/stick.h"
#include "world/display.h"

namespace game {

void JumpButton::onPointerDown() { jumpUnlessClimbing(); }

void JumpButton::update() {
  if (engine().input().buttonDown(engine::VirtualButton::Jump)) jumpUnlessClimbing();
}

void jumpUnlessClimbing() {
  display* d = display::find();
  stick* player = d ? d->playerStick() : nullptr;
  if (player && !player->penjanje) player->Jump();
}

}  // namespace game
