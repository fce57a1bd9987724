/*
 * Gives zombies and creepers their movement, sounds, hit handling and removal as free functions
 * that keep no state; the caller passes its body, sound source and health. The Creature template
 * sets the side and facing once and calls walk each frame. A hit goes through takeHit, and when
 * that returns true the template calls vanish.
 */
#include "hazards/Creature.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Render.h"
#include "world/display.h"

namespace game {

using engine::GameObject;

namespace {
constexpr float kMaxLift = 200;
constexpr double kRemainsLife = 3;
}  // namespace

namespace creature {

void playClip(const display* world, engine::AudioSource* source, int clip) {
  // The cast turns a negative clip into a huge index, so one comparison rejects both ends.
  if (!world || !world->globalSound || !source || size_t(clip) >= world->soundClips.size()) return;
  source->clip = world->soundClips[size_t(clip)];
  source->play();
}

int sideTowardPlayer(const display* world, const GameObject& self) {
  const GameObject* player = world ? world->player.get() : nullptr;
  return player && player->position().x > self.position().x ? 1 : -1;
}

void face(GameObject& self, int side) {
  engine::Vec2 sc = self.localScale();
  // Starting from fabs makes repeated calls harmless: an x scale of 2 or -2 becomes -2 for side 1.
  self.setLocalScale({std::fabs(sc.x) * float(-side), sc.y});
}

void walk(engine::Rigidbody* rb, float speed, int side) {
  if (rb) rb->setVelocity({speed * float(side), rb->velocity().y});
}

void knockBack(engine::Rigidbody* rb, const GameObject& self, const engine::Collider& col, float bounce) {
  if (!rb) return;
  engine::Vec3 d = (self.position() - col.gameObject().position()).normalized();
  rb->addForce({d.x * bounce, d.y * std::min(bounce, kMaxLift)});
}

void playHurtSound(const display* world, engine::AudioSource* source) { playClip(world, source, kCallClip); }

bool takeHit(GameObject& self, engine::Rigidbody* rb, engine::AudioSource* source, int& health, int minusHealth,
             const engine::Collider& col, float bounce) {
  knockBack(rb, self, col, bounce);
  playHurtSound(display::find(), source);
  // With health 3, a hit of 2 leaves 1; a hit of 3 is lethal and health stays 3.
  if (health - minusHealth < 1) return true;
  health -= minusHealth;
  return false;
}

void vanish(GameObject& self) {
  if (auto* col = self.get<engine::Collider>()) col->setEnabled(false);
  if (auto* picture = self.get<engine::SpriteRenderer>()) picture->setVisible(false);
  for (engine::Collider* c : self.getInChildren<engine::Collider>()) c->gameObject().setActive(false);
  self.scene()->destroy(self, kRemainsLife);
}

}  // namespace creature

}  // namespace game
