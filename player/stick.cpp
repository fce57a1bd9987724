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
void stick::Jump() {}
void stick::Penjanje() {}
void stick::goLeft() {}
void stick::goRight() {}
void stick::ReleaseAllKey() {}
engine::Rigidbody* stick::body() const { return gameObject().get<engine::Rigidbody>(); }

}  // namespace game
