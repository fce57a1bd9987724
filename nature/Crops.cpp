/*
 * Ties each crop kind to its own picture list in display, handed out by reference without copying.
 */
#include "nature/carrot.h"
#include "nature/psenica.h"
#include "world/display.h"

namespace game {

const std::vector<engine::SpritePtr>& carrot::looks(const display& world) const { return world.carrotSprite; }
const std::vector<engine::SpritePtr>& psenica::looks(const display& world) const { return world.psenicaSprite; }

}  // namespace game
