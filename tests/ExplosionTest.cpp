// TNT and creeper blasts in a small world: a stone floor, the player, and
// whatever each case puts in range.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "hazards/Creeper.h"
#include "hazards/Tnt.h"
#include "hazards/Zombi.h"
#include "platform/Render.h"
#include "support/GameFixture.h"
#include "world/Catalogue.h"
#include "world/LevelLayouts.h"
#include "world/LuckyBlock.h"

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using testsupport::GameWorld;
using testsupport::kNoLevel;
namespace kinds = game::kinds;

namespace {


struct Arena {
  explicit Arena(bool sound = true)
      : g(kNoLevel, GameWorld::withSound(sound)) {
    g.layFloor(kinds::stone, -8, 24);  // the player lands and stands
  }
  game::display& world() { return g.world(); }
  GameObject& player() { return *g.scene().findAny("stick"); }
  game::stick& st() { return *g.player(); }
  // A creature that stands where it is put (its side forced to 0).
  template <class Creature>
  GameObject* standing(int kind, Vec3 at) {
    GameObject* c = world().createBlock(kind, at);
    if (c) c->get<Creature>()->side = 0;
    return c;
  }
  // A tiny trigger at a point: found by any circle that reaches it.
  engine::ObjectRef probe(const std::string& name, Vec2 at) {
    GameObject& p = g.scene().create(name);
    p.setLocalPosition({at.x, at.y, 0});
    p.add<engine::Collider>(engine::Collider::box({0.002f, 0.002f}, {}, true));
    return p.ref();
  }
  // Frames until an explosion effect exists; false if none within `seconds`.
  bool untilBlast(double seconds) {
    for (int i = 0; i < int(seconds * 60); ++i) {
      frame();
      if (g.count("explosion(Clone)") > 0) return true;
    }
    return false;
  }
  // Runs `seconds` and returns how many distinct blasts appeared meanwhile.
  int blastsDuring(double seconds) {
    for (int i = 0; i < int(seconds * 60); ++i) {
      frame();
    }
    return int(seen.size());
  }
  void frame() {
    g.frame();
    for (GameObject* fx : g.named("explosion(Clone)")) seen.insert(fx->serial());
  }
  std::set<uint32_t> seen;
  int explosionSounds(const engine::ClipPtr& clip) { return g.plays(clip->name); }
  GameWorld g;
};

}  // namespace

TEST(Explosion, TntRemovesWhatItsRadiusOfThreeReachesAndNothingBeyond) {
  Arena a;
  const Vec2 c{game::cellCoord(12), game::cellCoord(1)};
  GameObject* tnt = a.world().createBlock(kinds::tnt, {c.x, c.y, 0});
  ASSERT_NE(tnt, nullptr);
  struct Probe {
    Vec2 dir;
    float dist;
    engine::ObjectRef ref;
  };
  std::vector<Probe> probes;
  for (Vec2 dir : {Vec2{1, 0}, Vec2{0, 1}, Vec2{-0.6f, 0.8f}})
    for (float dist : {2.95f, 3.05f}) probes.push_back({dir, dist, a.probe("probe", c + dir * dist)});
  ASSERT_TRUE(a.untilBlast(2.1));
  for (auto& p : probes) EXPECT_EQ(p.ref.get() == nullptr, p.dist < 3) << p.dir.x << "," << p.dir.y << " at " << p.dist;
  // Floor cells below: two columns either side reach within 3 (2.53 away), the third does not (4.08).
  for (int k = -3; k <= 3; ++k)
    EXPECT_EQ(a.g.at("stone(Clone)", {c.x + game::cellCoord(k), 0}) == nullptr, std::abs(k) <= 2) << k;
}

TEST(Explosion, TntBlastShowsTheEffectPlaysItsSoundCountsOnceAndGoesAfterThreeSeconds) {
  for (bool sound : {true, false}) {
    SCOPED_TRACE(sound ? "sound on" : "sound off");
    Arena a(sound);
    game::display& d = a.world();
    GameObject* tnt = a.world().createBlock(kinds::tnt, {game::cellCoord(10), game::cellCoord(1), 0});
    engine::ObjectRef ref = tnt->ref();
    engine::ClipPtr clip = tnt->get<engine::AudioSource>()->clip;
    ASSERT_TRUE(clip);
    const int destroyed = d.luckyDestroyed;
    a.g.seconds(1.45);
    EXPECT_EQ(a.g.count("explosion(Clone)"), 0) << "the fuse is at least 1.5 s";
    ASSERT_TRUE(a.untilBlast(0.6));
    GameObject* fx = a.g.named("explosion(Clone)").front();
    EXPECT_EQ(fx->parent(), nullptr);
    EXPECT_FLOAT_EQ(fx->position().x, game::cellCoord(10));
    EXPECT_EQ(a.explosionSounds(clip), sound ? 1 : 0);
    ASSERT_TRUE(ref.get());
    EXPECT_FALSE(tnt->get<engine::SpriteRenderer>()->visible());
    EXPECT_FALSE(tnt->get<engine::Collider>()->isEnabled());
    EXPECT_EQ(d.luckyDestroyed, destroyed + 1);
    engine::ObjectRef fxRef = fx->ref();
    a.g.seconds(1.45);
    EXPECT_TRUE(fxRef.get());
    a.g.seconds(0.1);
    EXPECT_FALSE(fxRef.get()) << "the effect goes 1.5 s after the blast";
    a.g.seconds(1.4);
    EXPECT_TRUE(ref.get());
    a.g.seconds(0.1);
    EXPECT_FALSE(ref.get()) << "the TNT goes 3 s after the blast";
    EXPECT_EQ(d.luckyDestroyed, destroyed + 1) << "its removal is not counted again";
  }
}

TEST(Explosion, PlayerWithinReachIsHurtOnceAndThrownAway) {
  Arena a;
  const Vec3 p = a.player().position();
  ASSERT_EQ(a.player().colliders().size(), 3u);
  // Its body's right edge is 0.4 from its centre: the blast centre is 2.5 from it.
  a.world().createBlock(kinds::tnt, {p.x + 0.4f + 2.5f, game::cellCoord(1), 0});
  ASSERT_TRUE(a.untilBlast(2.1));
  // Alive first: a blast dealt twice kills, and the health of a player who
  // is gone cannot be read.
  ASSERT_NE(a.g.player(), nullptr) << "killed: the 70 was dealt more than once";
  ASSERT_TRUE(a.st().live);
  EXPECT_FLOAT_EQ(a.st().health, 30) << "70 once, though all three colliders are in range";
  EXPECT_NEAR(a.st().healthBar.get()->localScale().x, 0.3f, 1e-6);
  a.g.frames(3);
  EXPECT_LT(a.player().position().x, p.x - 0.05f) << "thrown away from the TNT on its right";
}

TEST(Explosion, CreeperRadiusOfTwoLeavesAPlayerTwoAndAHalfAwayUnhurt) {
  Arena a;
  const Vec3 p = a.player().position();
  GameObject* creeper = a.standing<game::Creeper>(kinds::creeper, {p.x + 0.4f + 2.5f, 2.0f, 0});
  ASSERT_NE(creeper, nullptr);
  engine::ObjectRef ref = creeper->ref();
  a.g.frames(30);  // it lands before its fuse ends
  Vec2 c = creeper->position().xy();
  auto in = a.probe("probe", {c.x, c.y + 1.95f}), out = a.probe("probe", {c.x, c.y + 2.05f});
  ASSERT_TRUE(a.untilBlast(1.3));
  EXPECT_NEAR(a.g.named("explosion(Clone)").front()->position().y, c.y, 0.01f);
  ASSERT_NE(a.g.player(), nullptr);
  EXPECT_FLOAT_EQ(a.st().health, 100);
  EXPECT_FALSE(in.get());
  EXPECT_TRUE(out.get());
  // Exploded: invisible, every collider off, counted, gone 3 s later.
  for (auto* col : creeper->colliders()) EXPECT_FALSE(col->isEnabled());
  EXPECT_FALSE(creeper->get<engine::SpriteRenderer>()->visible());
  EXPECT_EQ(a.world().luckyDestroyed, 1);
  a.g.seconds(3.1);
  EXPECT_FALSE(ref.get());
  EXPECT_EQ(a.world().luckyDestroyed, 1);
}

TEST(Explosion, TntSparesTntThePlayerAndTheBarButtonsAndRemovesEverythingElse) {
  Arena a;
  game::display& d = a.world();
  const Vec3 c{game::cellCoord(14), game::cellCoord(1), 0};
  GameObject* first = d.createBlock(kinds::tnt, c);
  a.g.seconds(1.0);  // a creeper made now would go off after the TNT
  GameObject* other = d.createBlock(kinds::tnt, {c.x, c.y + 1.6f, 0});
  engine::ObjectRef creeper = a.standing<game::Creeper>(kinds::creeper, {c.x - 1.6f, 2.0f, 0})->ref();
  engine::ObjectRef zombie = a.standing<game::Zombi>(kinds::zombi, {c.x + 1.6f, 2.0f, 0})->ref();
  GameObject* lucky = d.createBlock(kinds::luckyBlock, {c.x + 1.6f, c.y + 1.6f, 0});
  engine::ObjectRef luckyRef = lucky->ref();
  engine::ObjectRef apple = d.createItem(kinds::apple, {c.x - 0.8f, c.y + 1.6f, 0})->ref();
  engine::ObjectRef door = d.createBlock(kinds::door, {c.x - 1.6f, c.y + 3.2f, 0})->ref();
  engine::ObjectRef bar3 = a.probe("invButton3", {c.x, c.y + 2.0f});
  engine::ObjectRef bar7 = a.probe("invButton7", {c.x + 1, c.y});
  engine::ObjectRef slot8 = a.probe("invButton8", {c.x - 1, c.y});
  engine::ObjectRef firstRef = first->ref(), otherRef = other->ref();
  // The level counts what outcomes would have made: two TNT, a creeper, a zombie, a lucky block.
  d.luckyCountLevel = 5;
  ASSERT_TRUE(a.untilBlast(1.1));
  ASSERT_EQ(a.g.count("explosion(Clone)"), 1);
  a.frame();  // removals (and their counting) happen at the end of the frame
  EXPECT_TRUE(firstRef.get() && otherRef.get()) << "TNT spares TNT";
  EXPECT_TRUE(bar3.get() && bar7.get());
  EXPECT_FALSE(slot8.get()) << "only the seven bar buttons are spared";
  EXPECT_FALSE(creeper.get());
  EXPECT_FALSE(zombie.get());
  EXPECT_FALSE(luckyRef.get());
  EXPECT_FALSE(apple.get());
  EXPECT_FALSE(door.get());
  EXPECT_EQ(a.g.count("stone(Clone)") > 0, true);
  // The blast itself, and the three targets it blew away, each once.
  EXPECT_EQ(d.luckyDestroyed, 4);
  // No chain: the creeper never goes off; the other TNT goes off on its own fuse.
  EXPECT_EQ(a.blastsDuring(2.5), 2);
  EXPECT_EQ(d.luckyDestroyed, 5);
}

TEST(Explosion, CreeperBlastRemovesTntWhichNeverExplodesButIsCountedOnce) {
  Arena a;
  game::display& d = a.world();
  const Vec3 c{game::cellCoord(16), game::cellCoord(1), 0};
  GameObject* creeper = a.standing<game::Creeper>(kinds::creeper, {c.x, 2.0f, 0});
  GameObject* twin = a.standing<game::Creeper>(kinds::creeper, {c.x + 1.0f, 2.0f, 0});
  a.g.seconds(0.5);  // TNT made now would go off after the creepers
  engine::ObjectRef tnt = d.createBlock(kinds::tnt, {c.x - 1.6f, c.y + 1.6f, 0})->ref();
  d.luckyCountLevel = 3;
  engine::ObjectRef creeperRef = creeper->ref(), twinRef = twin->ref();
  ASSERT_TRUE(a.untilBlast(1.0));
  a.frame();
  EXPECT_FALSE(tnt.get());
  EXPECT_TRUE(creeperRef.get() && twinRef.get()) << "a creeper spares creepers";
  EXPECT_EQ(a.blastsDuring(3), 2) << "the TNT never goes off";
  EXPECT_EQ(d.luckyDestroyed, 3) << "two blasts and the TNT, each once";
}
