#pragma once
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "world/LuckyBlock.h"

namespace game {

class display;

// What zombies and creepers share: how they pick their side, face it, take
// a hit and vanish when they die.
namespace creature {
// Clip 13: a creature is hurt, or a new zombie calls out.
inline constexpr int kCallClip = 13;
void playClip(const display* world, engine::AudioSource* source, int clip);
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

// Zombies and creepers have the same fields in the same order and end the
// same way; each kind adds its speed, its health and what it does on creation.
template <class Kind>
class Creature : public engine::Behaviour<Kind> {
 public:
  int side = 0;
  engine::Rigidbody* rb = nullptr;
  engine::AudioSource* aSource = nullptr;
  int health = 0;

  // The horizontal speed is forced every frame: it never stops or turns.
  void update() override { creature::walk(rb, Kind::kSpeed, side); }
  // Removed without dying (a blast, the kill zone, a cleared area): it still ends.
  void onDestroy() override { endLuckyTarget(counted); }
  void minusHealthWithBounce(int minusHealth, engine::Collider& col, float bounce) {
    if (!creature::takeHit(this->gameObject(), rb, aSource, health, minusHealth, col, bounce)) return;
    Destroyed();
    creature::vanish(this->gameObject());  // deactivated: whatever it was doing stops
  }
  // Counts the creature as an ended lucky target (once).
  void Destroyed() { endLuckyTarget(counted); }

 protected:
  // Health, body, emitter, the side toward the player and the facing.
  void setUp(const display* world) {
    engine::GameObject& self = this->gameObject();
    health = Kind::kStartHealth;
    rb = self.template get<engine::Rigidbody>();
    aSource = self.template get<engine::AudioSource>();
    side = creature::sideTowardPlayer(world, self);
    creature::face(self, side);
  }

 private:
  bool counted = false;
};

}  // namespace game
