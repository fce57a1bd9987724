#include "player/stick.h"

#include "platform/GameObject.h"

namespace game {

void stick::awake() {
  canMinusHealth = true;
  live = true;
  attack = false;
  anim = gameObject().get<engine::Animator>();
  aSource = gameObject().getAll<engine::AudioSource>();
  health = 100;
  healthMax = 100;
}
void stick::update() {}
void stick::fixedUpdate() {}
void stick::onTriggerStay(engine::Collider&) {}
void stick::onTriggerExit(engine::Collider&) {}
void stick::onCollisionEnter(engine::Collider&) {}
void stick::onCollisionStay(engine::Collider&) {}
void stick::onAnimationEvent(const std::string&) {}
void stick::Jump() {}
void stick::Penjanje() {}
void stick::inputItemInInventory(const std::string&, int, bool) {}
void stick::inputItemInInventory(const std::string&, int) {}
void stick::minusItemInInventory() {}
void stick::minusItemInInventory(const std::string&, int) {}
void stick::refreshSlot(int) {}
void stick::minusHealthWithBounce(float, engine::Collider&, float) {}
void stick::addHealth(float) {}
void stick::playerDied() {}
void stick::endAnimation(const std::string&) {}
engine::Routine stick::CanAttackSetTrue() { co_return; }
void stick::refreshHealthBar() {}
void stick::goLeft() {}
void stick::goRight() {}
void stick::ReleaseAllKey() {}
engine::Rigidbody* stick::body() const { return gameObject().get<engine::Rigidbody>(); }

}  // namespace game
