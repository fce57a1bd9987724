#include "hazards/Creeper.h"

#include "hazards/Tnt.h"
#include "hazards/Zombi.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "world/LuckyBlock.h"
#include "world/display.h"

namespace game {

using engine::GameObject;

namespace {
constexpr int kCreeperHealth = 3;
constexpr float kCreeperSpeed = 1;
constexpr double kFuse = 1.3;
constexpr double kRemainsLife = 3;
constexpr BlastSpec kCreeperBlast{2.0f, "creeper(Clone)", 50, 500};
}  // namespace

void Creeper::awake() {
  health = kCreeperHealth;
  display* world = display::find();
  rb = gameObject().get<engine::Rigidbody>();
  aSource = gameObject().get<engine::AudioSource>();
  side = creature::sideTowardPlayer(world, gameObject());
  creature::face(gameObject(), side);
  startRoutine(WaitAndExplode());
}

void Creeper::update() { creature::walk(rb, kCreeperSpeed, side); }

// Removed without dying or exploding (the other kind's blast, the kill
// zone, a cleared area): it still ends.
void Creeper::onDestroy() { endLuckyTarget(counted); }

void Creeper::minusHealthWithBounce(int minusHealth, engine::Collider& col, float bounce) {
  if (!creature::takeHit(gameObject(), rb, aSource, health, minusHealth, col, bounce)) return;
  Destroyed();
  creature::vanish(gameObject());  // deactivating ends the fuse: no blast
}

void Creeper::Destroyed() { endLuckyTarget(counted); }

engine::Routine Creeper::WaitAndExplode() {
  // The world manager lives as long as the scene, which outlives this routine.
  display* world = display::find();
  co_await engine::wait(kFuse);
  if (!world) co_return;
  GameObject& self = gameObject();
  blast(*world, self, aSource, kCreeperBlast);
  if (auto* picture = self.get<engine::SpriteRenderer>()) picture->setVisible(false);
  for (engine::Collider* c : self.colliders()) c->setEnabled(false);
  Destroyed();
  self.scene()->destroy(self, kRemainsLife);
}

}  // namespace game
