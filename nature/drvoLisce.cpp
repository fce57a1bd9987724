/*
 * Decides once, on awake, whether a leaves block bears fruit; one that does waits, drops its apple
 * and removes itself.
 */
#include "nature/drvoLisce.h"

#include "platform/Engine.h"
#include "world/Catalogue.h"
#include "world/display.h"

namespace game {

namespace {
constexpr int kFruitBearing = 1, kKinds = 4;
constexpr int kDropMinSeconds = 50, kDropEndSeconds = 130;  // 50..129
constexpr int kGolden = 1, kGoldenKinds = 5;
constexpr float kFruitBelow = 0.5f;
}  // namespace

void drvoLisce::awake() {
  // The upper bound is excluded, so this draws 0..3 and one value in four bears fruit.
  g = engine().random().range(0, kKinds);
  if (g == kFruitBearing) startRoutine(waitAndDropApple());
}

engine::Routine drvoLisce::waitAndDropApple() {
  engine::Random& random = engine().random();
  co_await engine::wait(double(random.range(kDropMinSeconds, kDropEndSeconds)));
  // One value of 0..4 means golden.
  const int fruit = random.range(0, kGoldenKinds) == kGolden ? kinds::appleGolden : kinds::apple;
  engine::GameObject& self = gameObject();
  const engine::Vec3 p = self.position();
  if (display* world = display::find()) world->createItem(fruit, {p.x, p.y - kFruitBelow, 0});
  self.scene()->destroy(self);
}

}  // namespace game
