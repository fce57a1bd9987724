// Nothing passes through a one-block wall or floor at the fastest speeds the
// game produces: hits that throw a creature or the player, a thrown egg, a
// fall from the top of a level to its lowest floor, and the fastest any body
// can move in one step.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "hazards/Creeper.h"
#include "hazards/Zombi.h"
#include "platform/Physics.h"
#include "support/GameFixture.h"
#include "world/Catalogue.h"
#include "world/LevelLayouts.h"

using engine::GameObject;
using engine::Vec2;
using game::cellCoord;
using testsupport::GameWorld;
using testsupport::kNoLevel;
namespace kinds = game::kinds;

namespace {

constexpr float kHalfBlock = game::kGrid / 2;
// The wall: one block thick, in column 3, rows 1..8 on a floor of row 0.
constexpr float kWallX = 3 * game::kGrid;
// The lowest floor of the deep fall: one block thick, in row -16, to the
// right of everything else; the fall starts at the top of the tallest
// structure a lucky block builds (a ladder tower, row 9) and takes 39 units.
constexpr int kDeepRow = -16;
constexpr float kDeepFloorTop = -16 * game::kGrid + kHalfBlock;
constexpr float kDeepX = 64;
constexpr float kTopOfLevel = 9 * game::kGrid;

struct Arena {
  GameWorld g{kNoLevel};
  Arena() {
    g.layFloor(kinds::stone, -30, 30);
    for (int row = 1; row <= 8; ++row) g.world().createBlock(kinds::stone, {kWallX, cellCoord(row), 0});
    for (int col = 34; col <= 50; ++col)
      g.world().createBlock(kinds::stone, {cellCoord(col), cellCoord(kDeepRow), 0});
  }
  game::display& world() { return g.world(); }
  GameObject& player() { return *g.scene().findAny("stick"); }
  GameObject& block(int kind, Vec2 at) { return *world().createBlock(kind, {at.x, at.y, 0}); }
  GameObject& item(int kind, Vec2 at) { return g.scene().instantiate(*world().items[size_t(kind)], {at.x, at.y, 0}); }
  // A lone collider on the wall's far side or the near side, as a hit's source.
  engine::Collider& source(Vec2 at) {
    GameObject& o = g.scene().create("source");
    o.setLocalPosition({at.x, at.y, 0});
    return o.add<engine::Collider>(engine::Collider::box({0.1f, 0.1f}, {}, true));
  }
};

// Which side of a wall or floor the body must stay on.
enum class Keep { LeftOfWall, RightOfWall, AboveDeepFloor };

bool onItsSide(Keep keep, Vec2 p) {
  switch (keep) {
    case Keep::LeftOfWall: return p.x < kWallX - kHalfBlock;
    case Keep::RightOfWall: return p.x > kWallX + kHalfBlock;
    case Keep::AboveDeepFloor: return p.y > kDeepFloorTop;
  }
  return false;
}

struct Case {
  const char* what;
  Keep keep;
  std::function<GameObject&(Arena&)> launch;  // makes the body and sets it going
};

GameObject& hitCreature(Arena& a, int kind) {
  GameObject& c = a.block(kind, {kWallX - 2.0f, 2.0f});
  engine::Collider& from = a.source({kWallX - 3.5f, 2.0f});
  if (auto* z = c.get<game::Zombi>()) z->minusHealthWithBounce(4, from, 1000);
  if (auto* k = c.get<game::Creeper>()) {
    k->stopAllRoutines();  // no fuse: this is about the throw
    k->health = 100;
    k->minusHealthWithBounce(4, from, 1000);
  }
  return c;
}

GameObject& throwEgg(Arena& a, Vec2 at, Vec2 velocity) {
  GameObject& egg = a.item(kinds::egg, at);
  egg.get<engine::Rigidbody>()->setVelocity(velocity);
  return egg;
}

GameObject& dropFromTheTop(GameObject& body) {
  body.setPosition({kDeepX, kTopOfLevel, 0});
  if (auto* rb = body.get<engine::Rigidbody>()) rb->setVelocity({0, 0});
  return body;
}

}  // namespace

TEST(Tunnelling, NothingPassesThroughAOneBlockWallAtTheGamesTopSpeeds) {
  const Case cases[] = {
      {"zombie hit with 1000 towards the wall", Keep::LeftOfWall, [](Arena& a) -> GameObject& {
         return hitCreature(a, kinds::zombi);
       }},
      {"creeper hit with 1000 towards the wall", Keep::LeftOfWall, [](Arena& a) -> GameObject& {
         return hitCreature(a, kinds::creeper);
       }},
      {"player thrown by a blast (500) towards the wall", Keep::LeftOfWall, [](Arena& a) -> GameObject& {
         GameObject& p = a.player();
         p.setPosition({kWallX - 2.0f, 2.1f, 0});
         a.g.frame();
         p.get<game::stick>()->minusHealthWithBounce(0, a.source({kWallX - 3.5f, 2.1f}), 500);
         return p;
       }},
      {"egg thrown right at (5, -10)", Keep::LeftOfWall,
       [](Arena& a) -> GameObject& { return throwEgg(a, {kWallX - 1.5f, 5}, {5, -10}); }},
      {"egg thrown left at (-5, -10)", Keep::RightOfWall,
       [](Arena& a) -> GameObject& { return throwEgg(a, {kWallX + 1.5f, 5}, {-5, -10}); }},
      {"egg thrown at (5, -10) from the top of a level", Keep::AboveDeepFloor,
       [](Arena& a) -> GameObject& { return throwEgg(a, {kDeepX, kTopOfLevel}, {5, -10}); }},
      {"player falling from the top of a level", Keep::AboveDeepFloor,
       [](Arena& a) -> GameObject& { return dropFromTheTop(a.player()); }},
      {"zombie falling from the top of a level", Keep::AboveDeepFloor,
       [](Arena& a) -> GameObject& { return dropFromTheTop(a.block(kinds::zombi, {kDeepX, kTopOfLevel})); }},
      {"pick-up falling from the top of a level", Keep::AboveDeepFloor,
       [](Arena& a) -> GameObject& { return dropFromTheTop(a.item(kinds::stone, {kDeepX, kTopOfLevel})); }},
      // Box2D moves no body more than 2 units a step: the fastest there is.
      {"pick-up at 100 u/s straight down", Keep::AboveDeepFloor, [](Arena& a) -> GameObject& {
         return throwEgg(a, {kDeepX, kDeepFloorTop + 6}, {0, -100});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Arena a;
    GameObject& body = c.launch(a);
    engine::ObjectRef ref = body.ref();
    ASSERT_TRUE(onItsSide(c.keep, body.position().xy()));
    bool passed = false;
    for (int frame = 0; frame < 150 && ref.get() && !passed; ++frame) {
      a.g.frame();
      passed = ref.get() && !onItsSide(c.keep, body.position().xy());
      EXPECT_FALSE(passed) << "at " << body.position().x << ", " << body.position().y << " in frame " << frame;
    }
    ASSERT_NE(ref.get(), nullptr) << "gone";
    if (!passed) {
      EXPECT_LT(body.get<engine::Rigidbody>()->velocity().length(), 2.5f) << "came to rest";
    }
  }
}

TEST(Tunnelling, WalkingCreaturesNeverPayForContinuousCollisionAFastBodyDoes) {
  Arena a;
  for (int i = 0; i < 6; ++i) a.block(kinds::zombi, {kWallX - 1.0f - 1.2f * float(i), 2.0f});
  bool swept = false;
  for (int frame = 0; frame < 120; ++frame) {
    a.g.frame();
    swept = swept || a.g.scene().physics().lastStepWasContinuous();
  }
  EXPECT_FALSE(swept) << "six zombies walking into a wall and each other";
  throwEgg(a, {kDeepX, kTopOfLevel}, {5, -10});
  swept = false;
  for (int frame = 0; frame < 120 && !swept; ++frame) {
    a.g.frame();
    swept = a.g.scene().physics().lastStepWasContinuous();
  }
  EXPECT_TRUE(swept) << "an egg falling from the top of a level";
}
