#include "hazards/Spawner.h"

#include "platform/Engine.h"
#include "world/Catalogue.h"
#include "world/display.h"

namespace game {

namespace {
constexpr float kAbove = 3.2f;
constexpr double kEvery = 5;
}  // namespace

void Spawner::awake() { startRoutine(WaitAndCreateZombie()); }

engine::Routine Spawner::WaitAndCreateZombie() {
  display* world = display::find();
  const size_t zombi = size_t(kinds::zombi);
  if (world && zombi < world->blocks.size() && world->blocks[zombi]) {
    engine::Vec3 at = gameObject().position();
    // A spawner's zombie stays at the top level, not under blocksFolder.
    engine::GameObject& z = gameObject().scene()->instantiate(*world->blocks[zombi], {at.x, at.y + kAbove, at.z});
    ++world->luckyCountLevel;
    z.setActive(true);
  }
  co_await engine::wait(kEvery);
  startNextRun();
}

// Each run ends by starting a fresh one (a coroutine, not recursion).
void Spawner::startNextRun() { startRoutine(WaitAndCreateZombie()); }

}  // namespace game
