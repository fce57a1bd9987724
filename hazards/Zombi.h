#pragma once
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Physics.h"

namespace game {

class display;

// What zombies and creepers share: how they pick their side, face it, take
// a hit and vanish when they die.
namespace creature {
// +1 when the player stands to the right, otherwise -1 (equal x too).
int sideTowardPlayer(const display* world, const engine::GameObject& self);
// Pictures face left at positive x scale, so walking right mirrors them.
void face(engine::GameObject& self, int side);
void walk(engine::Rigidbody* rb, float speed, int side);
// Pushed away from `col`'s object; the upward part is capped at 200.
void knockBack(engine::Rigidbody* rb, const engine::GameObject& self, const engine::Collider& col, float bounce);
void playHurtSound(const display* world, engine::AudioSource* source);
// A hit: knock-back away from `col`, the hurt sound, then the damage.
// True when the hit is lethal; health then keeps its last value.
bool takeHit(engine::GameObject& self, engine::Rigidbody* rb, engine::AudioSource* source, int& health,
             int minusHealth, const engine::Collider& col, float bounce);
// Dead: collider off, picture hidden, every object with a collider
// deactivated (this one too, which ends its routines), removed 3 s later.
void vanish(engine::GameObject& self);
}  // namespace creature

// A zombie (zombi): walks toward the side where the player stood when it
// appeared and never turns; hurts the player on contact.
class Zombi : public engine::Behaviour<Zombi> {
 public:
  int side = 0;
  engine::Rigidbody* rb = nullptr;
  engine::AudioSource* aSource = nullptr;
  int health = 0;

  void awake() override;
  void update() override;
  void onDestroy() override;
  void minusHealthWithBounce(int minusHealth, engine::Collider& col, float bounce);
  // Counts the zombie as an ended lucky target (once).
  void Destroyed();

 private:
  bool counted = false;
};

}  // namespace game
