#include "hazards/Creeper.h"

#include "hazards/Tnt.h"
#include "hazards/Creature.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "world/LuckyBlock.h"
#include "world/display.h"

namespace game {

using engine::GameObject;

namespace {
constexpr double kFuse = 1.3;
constexpr double kRemainsLife = 3;
constexpr BlastSpec kCreeperBlast{2.0f, "creeper(Clone)", 50, 500};
}  // namespace

void Creeper::awake() {
  setUp(display::find());
  startRoutine(WaitAndExplode());  // a creeper killed first is deactivated, which ends the fuse: no blast
}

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
