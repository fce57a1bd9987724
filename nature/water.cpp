/*
 * Pairs a new water block with the lava around it and runs one repeating check per lava block.
 * Each check looks the lava up again through its reference, then tries to place a stone between
 * the two.
 */
#include "nature/water.h"

#include "hazards/Creature.h"
#include "nature/Cells.h"
#include "platform/Engine.h"
#include "world/Catalogue.h"
#include "world/display.h"

namespace game {

namespace {
constexpr float kLavaSearchRadius = 2.5f;
constexpr double kCheckEvery = 3;
constexpr int kStoneClip = 7;
constexpr const char* kLavaName = "lava(Clone)";
}  // namespace

void water::awake() {
  engine::GameObject& self = gameObject();
  aSource = self.get<engine::AudioSource>();
  for (engine::Collider* c : self.scene()->physics().overlapCircle(self.position().xy(), kLavaSearchRadius))
    if (c->gameObject().name() == kLavaName) startRoutine(waitAndCreateStone(c->gameObject().ref()));
}

engine::Routine water::waitAndCreateStone(engine::ObjectRef lava) {
  co_await engine::wait(kCheckEvery);
  const engine::GameObject* found = lava.get();
  if (!found) co_return;  // that lava is gone: this routine ends for good
  makeStoneIfFree(*found);
  // Repeats whether or not a stone was made, so a spot that is cleared later gets a new one.
  startRoutine(waitAndCreateStone(lava));
}

void water::makeStoneIfFree(const engine::GameObject& lava) {
  engine::GameObject& self = gameObject();
  const engine::Vec3 p = self.position();
  // Only x is averaged; the height is the water's own. Water at x 4 and lava at x 6 give 5.
  const engine::Vec2 between{(lava.position().x + p.x) / 2, p.y};
  display* world = display::find();
  if (!world || !cellIsFree(*self.scene(), between)) return;
  creature::playClip(world, aSource, kStoneClip);  // on this block's own emitter
  world->createBlock(kinds::stone, {between.x, between.y, 0});
}

}  // namespace game
