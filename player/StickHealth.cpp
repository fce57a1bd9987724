#include "player/stick.h"

#include "platform/GameObject.h"

namespace game {

void stick::minusHealthWithBounce(float, engine::Collider&, float) {}
void stick::addHealth(float) {}
void stick::playerDied() {}
void stick::endAnimation(const std::string&) {}
engine::Routine stick::CanAttackSetTrue() { co_return; }
void stick::refreshHealthBar() {}
void stick::onAnimationEvent(const std::string&) {}

}  // namespace game
