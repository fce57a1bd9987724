// Zombies, creepers, spawners and the kill zone on a stone floor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "hazards/Creeper.h"
#include "hazards/Zombi.h"
#include "platform/Render.h"
#include "support/GameFixture.h"
#include "world/Catalogue.h"
#include "world/LevelLayouts.h"

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using testsupport::GameWorld;
using testsupport::kNoLevel;
namespace kinds = game::kinds;

namespace {


// A world with no level, just a stone floor over columns -30 to 30, so a test places each creature
// itself. The sound setting and the seed are parameters because new zombies call at random and
// only with sound on.
struct Field {
  explicit Field(bool sound = true, uint64_t seed = 1)
      : g(kNoLevel, GameWorld::withSound(sound), seed) {
    g.layFloor(kinds::stone, -30, 30);
  }
  game::display& world() { return g.world(); }
  // The lookup is dereferenced unchecked, so the scene must hold a stick whenever this is called.
  GameObject& player() { return *g.scene().findAny("stick"); }
  float playerX() { return player().position().x; }
  // A lone object with one box collider, as a hit's source.
  engine::Collider& source(Vec2 at) {
    GameObject& o = g.scene().create("source");
    o.setLocalPosition({at.x, at.y, 0});
    // The last argument makes the collider a trigger, so the source can sit beside a creature
    // without pushing it. What a hit takes from it is the direction of the throw.
    return o.add<engine::Collider>(engine::Collider::box({0.1f, 0.1f}, {}, true));
  }
  int plays(int clip) { return g.plays(clip); }
  GameWorld g;
};

constexpr float kStand = 2.0f;  // creature centre standing on row 0

}  // namespace

TEST(Creature, WalksTowardWhereThePlayerStoodAndNeverTurns) {
  Field f;
  const float px = f.playerX();
  GameObject* same = f.world().createBlock(kinds::zombi, {px, kStand + 3, 0});
  EXPECT_EQ(same->get<game::Zombi>()->side, -1) << "equal x walks left";
  EXPECT_GT(same->localScale().x, 0);
  GameObject* creeper = f.world().createBlock(kinds::creeper, {px + 4, kStand, 0});
  EXPECT_EQ(creeper->get<game::Creeper>()->side, -1);
  EXPECT_EQ(creeper->get<game::Creeper>()->health, 3);
  // It starts 6 to the left of the player, so its side is fixed at 1 and its picture, drawn for
  // walking left, is mirrored by a negative x scale.
  GameObject* left = f.world().createBlock(kinds::zombi, {px - 6, kStand, 0});
  auto* z = left->get<game::Zombi>();
  EXPECT_EQ(z->side, 1);
  EXPECT_EQ(z->health, 10);
  EXPECT_LT(left->localScale().x, 0) << "mirrored while walking right";
  f.g.frames(20);
  EXPECT_FLOAT_EQ(left->get<engine::Rigidbody>()->velocity().x, 2);
  EXPECT_FLOAT_EQ(creeper->get<engine::Rigidbody>()->velocity().x, -1);
  // With these two gone, no other creature is on the floor during the timed walk.
  f.g.scene().destroy(*same);
  f.g.scene().destroy(*creeper);
  // The player goes past it to the left; it keeps walking right.
  f.player().setPosition({px - 20, 3, 0});
  const float x0 = left->position().x;
  f.g.seconds(4);
  // 2 u/s forced each frame, and kept through the steps between frames.
  EXPECT_NEAR(left->position().x - x0, 8.0f, 0.05f);
  EXPECT_FLOAT_EQ(left->get<engine::Rigidbody>()->velocity().x, 2);
  EXPECT_LT(left->localScale().x, 0);
}

// The zombie starts with 10 health and each hit takes 4: 10, 6, 2. The third would go below zero,
// so it kills instead, and the stored health stays at 2.
TEST(Creature, AZombieDiesOnTheThirdHitCountedOnceThenVanishes) {
  Field f;
  game::display& d = f.world();
  GameObject* zombie = d.createBlock(kinds::zombi, {f.playerX() + 5, kStand, 0});
  // The handle can be asked after the object is freed. The raw pointers zombie and z are used only
  // while the dead zombie still exists.
  engine::ObjectRef ref = zombie->ref();
  auto* z = zombie->get<game::Zombi>();
  engine::Collider& hitter = f.source({zombie->position().x - 1, kStand});
  const int hurt = f.plays(13);
  z->minusHealthWithBounce(4, hitter, 1000);
  EXPECT_EQ(z->health, 6);
  z->minusHealthWithBounce(4, hitter, 1000);
  EXPECT_EQ(z->health, 2);
  EXPECT_EQ(d.luckyDestroyed, 0);
  EXPECT_TRUE(zombie->activeSelf());
  z->minusHealthWithBounce(4, hitter, 1000);
  EXPECT_EQ(z->health, 2) << "the last value stays";
  EXPECT_EQ(d.luckyDestroyed, 1);
  EXPECT_FALSE(zombie->activeSelf());
  EXPECT_FALSE(zombie->get<engine::SpriteRenderer>()->visible());
  EXPECT_FALSE(zombie->colliders().front()->isEnabled());
  EXPECT_EQ(f.plays(13) - hurt, 3) << "every hit calls, the lethal one too";
  // Death only deactivates the zombie. After 2.9 s the object must still be there, and 0.2 s
  // later, at 3.1 s, it must be gone.
  f.g.seconds(2.9);
  EXPECT_TRUE(ref.get());
  f.g.seconds(0.2);
  EXPECT_FALSE(ref.get()) << "removed 3 s after death";
  EXPECT_EQ(d.luckyDestroyed, 1) << "its removal is not counted again";
}

TEST(Creature, ACreeperKilledBeforeItsFuseNeverExplodesAndCountsOnce) {
  Field f;
  game::display& d = f.world();
  GameObject* creeper = d.createBlock(kinds::creeper, {f.playerX() + 5, kStand, 0});
  engine::Collider& hitter = f.source({creeper->position().x + 1, kStand});
  f.g.seconds(0.5);
  // One hit of 4 is lethal to a creeper, which starts with 3 health.
  creeper->get<game::Creeper>()->minusHealthWithBounce(4, hitter, 1000);
  EXPECT_EQ(d.luckyDestroyed, 1);
  EXPECT_FALSE(creeper->activeSelf());
  std::set<uint32_t> blasts;
  // Four seconds of frames run well past the fuse. Each frame is searched, since an explosion that
  // came and went in between would be missed by one look at the end.
  for (int i = 0; i < 4 * 60; ++i) {
    f.g.frame();
    for (auto* fx : f.g.named("explosion(Clone)")) blasts.insert(fx->serial());
  }
  EXPECT_TRUE(blasts.empty());
  EXPECT_EQ(d.luckyDestroyed, 1);
}

TEST(Creature, AHitThrowsTheCreatureAwayFromItsSourceWithTheLiftCapped) {
  Field f;
  // The player straight to its left: the force is (1000, 0), a big step right.
  GameObject* zombie = f.world().createBlock(kinds::zombi, {f.playerX() - 8, kStand, 0});
  f.g.frames(20);
  auto* rb = zombie->get<engine::Rigidbody>();
  Vec3 at = zombie->position();
  zombie->get<game::Zombi>()->minusHealthWithBounce(4, f.source({at.x - 2, at.y}), 1000);
  // Read after the hit, so the distance measured is only what the next two frames add.
  float before = zombie->position().x;
  f.g.frames(2);  // one physics step at least
  EXPECT_GT(zombie->position().x - before, 0.25f) << "walking alone moves 0.07 in two frames";
  EXPECT_LT(std::fabs(rb->velocity().y), 0.5f);
  // Straight below: (0, 200), not (0, 1000).
  f.g.frames(30);
  at = zombie->position();
  zombie->get<game::Zombi>()->minusHealthWithBounce(4, f.source({at.x, at.y - 2}), 1000);
  // The highest speed over three frames is kept, because a 1/60 s frame may owe no 0.02 s step,
  // and once the push has acted gravity lowers the speed with each step.
  float peak = 0;
  for (int i = 0; i < 3; ++i) {
    f.g.frame();
    peak = std::max(peak, rb->velocity().y);
  }
  // 200 over one 0.02 s step on mass 1 gives 4 u/s, less a step of gravity.
  EXPECT_GT(peak, 2.5f);
  // An uncapped lift of 1000 would give 1000 * 0.02 = 20 u/s and fail here.
  EXPECT_LT(peak, 4.5f);
}

TEST(Creature, ASpawnerMakesAZombieAboveItNowAndEveryFiveSeconds) {
  Field f;
  game::display& d = f.world();
  const Vec3 at{game::cellCoord(-20), game::cellCoord(1), 0};
  const int count = d.luckyCountLevel;
  // The clock is read before the spawner exists, so a zombie made inside createBlock counts as
  // time 0.
  const double t0 = f.g.engine().time().time;
  d.createBlock(kinds::spawner, at);
  std::set<uint32_t> seen;
  std::vector<double> times;
  // Notes each zombie once, by serial, at the moment it is first seen. Its position is compared
  // then, before it has had time to fall or walk.
  auto look = [&] {
    for (GameObject* z : f.g.named("zombi(Clone)"))
      if (seen.insert(z->serial()).second) {
        times.push_back(f.g.engine().time().time - t0);
        EXPECT_FLOAT_EQ(z->position().x, at.x);
        EXPECT_FLOAT_EQ(z->position().y, at.y + 3.2f);
        EXPECT_EQ(z->parent(), nullptr) << "a spawner's zombie is not under blocksFolder";
      }
  };
  look();
  // Fifteen seconds and one spare frame take in the zombies due at 0, 5, 10 and 15 s, which makes
  // four. The spare frame covers a wait that ends a frame late.
  for (int i = 0; i < 15 * 60 + 1; ++i) {
    f.g.frame();
    look();
  }
  ASSERT_EQ(times.size(), 4u);
  for (size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], 5.0 * double(i), 1.0 / 60 + 1e-6) << i;
  // The count was taken before the spawner was built, so a rise of exactly 4 also shows that the
  // spawner itself is not counted.
  EXPECT_EQ(d.luckyCountLevel - count, 4);
}

TEST(Creature, RemovingTheSpawnerEndsItsZombies) {
  Field f;
  GameObject* spawner = f.world().createBlock(kinds::spawner, {game::cellCoord(-20), game::cellCoord(1), 0});
  f.g.seconds(1);
  f.g.scene().destroy(*spawner);
  f.g.seconds(10);
  // The one counted is the zombie made at once. Had the spawner's timer outlived it, two more
  // would have come at 5 and 10 s.
  EXPECT_EQ(f.world().luckyCountLevel, 1);
}

TEST(Creature, HalfOfNewZombiesCallWithSoundOnNoneWithSoundOff) {
  for (bool sound : {true, false}) {
    Field f(sound, 7);
    const int before = f.plays(13);
    const int made = 40;
    // The calls are made while the zombies are created, so no frame is run. With sound on, 40
    // zombies must give more than 10 and fewer than 30 calls, and the fixed seed makes the result
    // repeat.
    for (int i = 0; i < made; ++i) f.world().createBlock(kinds::zombi, {game::cellCoord(-25) + i * 0.01f, 30, 0});
    const int calls = f.plays(13) - before;
    if (sound) {
      EXPECT_GT(calls, made / 4);
      EXPECT_LT(calls, made * 3 / 4);
    } else {
      EXPECT_EQ(calls, 0);
    }
  }
}

TEST(Creature, TheKillZoneCountsAFallingZombieRemovesAnythingButTheStick) {
  Field f;
  game::display& d = f.world();
  const float x = game::cellCoord(40);  // beyond the floor: they fall
  engine::ObjectRef zombie = d.createBlock(kinds::zombi, {x, -20, 0})->ref();
  engine::ObjectRef creeper = d.createBlock(kinds::creeper, {x + 3, -20, 0})->ref();
  engine::ObjectRef apple = d.createItem(kinds::apple, {x + 6, -20, 0})->ref();
  engine::ObjectRef stone = d.createBlock(kinds::stone, {x + 9, -20, 0})->ref();  // static: stays up
  // The player, put below the death trigger, lands on the kill zone's floor.
  f.player().setPosition({x - 6, -35, 0});
  // The level's count is set to the two creatures, the zombie and the creeper, before they fall.
  d.luckyCountLevel = 2;
  f.g.seconds(1.2);  // before the creeper's fuse ends, both have fallen in
  EXPECT_FALSE(zombie.get());
  EXPECT_FALSE(creeper.get());
  EXPECT_FALSE(apple.get());
  EXPECT_TRUE(stone.get());
  EXPECT_TRUE(f.g.scene().findAny("stick"));
  EXPECT_TRUE(f.g.player()->live);
  // The zombie by the kill zone's own rule, the creeper once as a lost target.
  EXPECT_EQ(d.luckyDestroyed, 2);
  // Three more seconds cover the creeper's fuse and any delayed removal, and neither may count a
  // target again or set off a blast.
  f.g.seconds(3);
  EXPECT_EQ(d.luckyDestroyed, 2);
  EXPECT_EQ(f.g.count("explosion(Clone)"), 0);
}
