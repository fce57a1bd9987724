// The player's health, knock-back, cooldown, attack end and death.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "hazards/Zombi.h"
#include "platform/Animator.h"
#include "player/cameraFollow.h"
#include "support/GameFixture.h"
#include "world/Catalogue.h"
#include "world/LevelLayouts.h"
#include "world/SavedState.h"

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using testsupport::GameWorld;
using testsupport::kNoLevel;
namespace kinds = game::kinds;
namespace keys = game::keys;

namespace {


// The player on a stone floor, standing.
struct Ground {
  // Only a world without a level gets the floor of 21 stones. The 40 frames give the player time
  // to come to rest before a test reads its position.
  explicit Ground(int level = kNoLevel) : g(level) {
    if (level == kNoLevel)
      for (int col = -10; col <= 10; ++col) world().createBlock(kinds::stone, {game::cellCoord(col), 0, 0});
    g.frames(40);
  }
  game::display& world() { return g.world(); }
  game::stick& st() { return *g.player(); }
  GameObject& body() { return st().gameObject(); }
  // A tiny collider at a chosen point, so a test can call minusHealthWithBounce directly and
  // decide the push's direction without waiting for a real contact.
  engine::Collider& source(Vec2 at) {
    GameObject& o = g.scene().create("source");
    o.setLocalPosition({at.x, at.y, 0});
    return o.add<engine::Collider>(engine::Collider::box({0.1f, 0.1f}, {}, true));
  }
  // The bar shows health by its width: 92 of 100 is a scale of 0.92.
  float bar() { return st().healthBar.get()->localScale().x; }
  // A hit may play either of the two clips, so the tests look at the sum.
  int hurtSounds() { return g.plays(8) + g.plays(9); }
  GameWorld g;
};

}  // namespace

TEST(Health, DamageAboveZeroSubtractsAndRefreshesTheBarOtherwiseTheHitKills) {
  struct Case {
    float health, damage;
    bool dies;
    float after;
  };
  // Exactly zero counts as death: 15 - 15 kills, 16 - 15 leaves 1. A lethal hit isn't subtracted,
  // so the health still reads 15 afterwards.
  for (const Case& c : {Case{15, 15, true, 15}, Case{16, 15, false, 1}, Case{100, 70, false, 30},
                        Case{100, 8, false, 92}, Case{2, 2, true, 2}}) {
    SCOPED_TRACE(std::to_string(c.health) + " - " + std::to_string(c.damage));
    Ground w;
    game::stick& st = w.st();  // read within this frame: a death removes the object at its end
    // Writing the field does not redraw the bar, so barBefore is the width from before this line.
    st.health = c.health;
    const float barBefore = w.bar();
    const int sounds = w.hurtSounds();
    Vec3 p = w.body().position();
    st.minusHealthWithBounce(c.damage, w.source({p.x + 1, p.y}), 500);
    EXPECT_EQ(w.hurtSounds() - sounds, 1) << "the hurt sound plays, for the lethal hit too";
    EXPECT_EQ(!st.live, c.dies);
    EXPECT_FLOAT_EQ(st.health, c.after);
    if (c.dies)
      EXPECT_FLOAT_EQ(st.healthBar.get()->localScale().x, barBefore) << "a lethal hit leaves the bar alone";
    else
      EXPECT_NEAR(w.bar(), c.after / 100, 1e-6);
  }
}

TEST(Health, HealingStopsAtTheMaximum) {
  Ground w;
  // 80 + 50 would be 130 and is cut to 100; 30 + 10 below stays under the limit and gives 40.
  w.st().health = 80;
  w.st().addHealth(50);
  EXPECT_FLOAT_EQ(w.st().health, 100);
  EXPECT_FLOAT_EQ(w.bar(), 1);
  w.st().health = 30;
  w.st().addHealth(10);
  EXPECT_FLOAT_EQ(w.st().health, 40);
  EXPECT_NEAR(w.bar(), 0.4f, 1e-6);
  EXPECT_FLOAT_EQ(w.st().healthBar.get()->localScale().y, 1) << "the height stays";
}

TEST(Health, KnockBackPushesAwayFromTheSource) {
  Ground w;
  Vec3 p = w.body().position();
  w.st().minusHealthWithBounce(1, w.source({p.x + 2, p.y}), 500);
  w.g.frames(3);
  EXPECT_LT(w.body().position().x, p.x - 0.05f) << "a source on the right throws it left";
  // Lets the first push die down, and the position is read again, so that the second push is
  // judged on its own.
  w.g.frames(40);
  p = w.body().position();
  // A source straight below turns the push into a purely upward one, which shows in the vertical
  // speed.
  w.st().minusHealthWithBounce(1, w.source({p.x, p.y - 2}), 500);
  float peak = 0;
  // The highest speed over three frames is kept, because it may fall again before the last of
  // them.
  for (int i = 0; i < 3; ++i) {
    w.g.frame();
    peak = std::max(peak, w.body().get<engine::Rigidbody>()->velocity().y);
  }
  // A step of 0.02 s gives 500 * 0.02 / 1 = 10; the limit of 8 leaves room for losses such as
  // gravity.
  EXPECT_GT(peak, 8) << "500 over a step on mass 1 is 10 u/s up";
}

TEST(Health, TheCooldownEndsAfterPointThreeSeconds) {
  Ground w;
  // The flag is cleared by hand and the routine started directly, so no hit is involved in the
  // timing. The two waits add up to 0.32 s and bracket the 0.3 s.
  w.st().canMinusHealth = false;
  w.st().startRoutine(w.st().CanAttackSetTrue());
  w.g.seconds(0.28);
  EXPECT_FALSE(w.st().canMinusHealth);
  w.g.seconds(0.04);
  EXPECT_TRUE(w.st().canMinusHealth);
}

TEST(Health, FireHurtsEightAboutEveryCooldownNotEveryStep) {
  Ground w;
  Vec3 p = w.body().position();
  // Three fires on top of each other, so a player thrown upwards is still in the flames.
  for (int row = 1; row <= 3; ++row) w.world().createBlock(kinds::fire, {p.x, game::cellCoord(row), 0});
  w.g.seconds(2);
  // Hits at 0, ~0.32, ~0.64 ... : six or seven in two seconds.
  const float lost = 100 - w.st().health;
  // A remainder of zero shows whole hits of 8. The bounds 48 and 56 are six and seven of them;
  // damage on every step would go far beyond.
  EXPECT_EQ(std::fmod(lost, 8.f), 0) << lost;
  EXPECT_GE(lost, 48);
  EXPECT_LE(lost, 56);
}

TEST(Health, LavaHurtsFifteenOnEveryNewContact) {
  Ground w;
  Vec3 p = w.body().position();
  GameObject* floor = w.g.at("stone(Clone)", {game::cellCoord(0), 0});
  ASSERT_NE(floor, nullptr);
  // The stone goes first so that the lava takes over its cell in the floor.
  w.g.scene().destroy(*floor);
  w.world().createBlock(kinds::lava, {game::cellCoord(0), 0, 0});
  // The player has to stand over the replaced cell, otherwise it would not fall onto the lava.
  ASSERT_NEAR(p.x, 0, 0.8f);
  w.g.seconds(1.3);
  // It lands, is thrown up, lands again: each landing costs 15.
  const float lost = 100 - w.st().health;
  EXPECT_EQ(std::fmod(lost, 15.f), 0) << lost;
  // 30 is two landings, so a single hit on first contact is not enough.
  EXPECT_GE(lost, 30);
}

TEST(Health, AZombieHurtsTwoPerCooldownUnlessTheAttackHitsIt) {
  {
    Ground w;
    Vec3 p = w.body().position();
    w.world().createBlock(kinds::zombi, {p.x - 1.5f, 2.0f, 0});
    w.g.seconds(1.1);
    const float lost = 100 - w.st().health;
    // 4 to 8 lost health means two to four hits of 2 in 1.1 s.
    EXPECT_EQ(std::fmod(lost, 2.f), 0) << lost;
    EXPECT_GE(lost, 4);
    EXPECT_LE(lost, 8);
  }
  {
    Ground w;
    Vec3 p = w.body().position();
    engine::ObjectRef zombie = w.world().createBlock(kinds::zombi, {p.x - 1.5f, 2.0f, 0})->ref();
    w.st().attack = true;
    w.g.seconds(1);
    EXPECT_FLOAT_EQ(w.st().health, 100);
    ASSERT_TRUE(zombie.get());
    // A beaten zombie is switched off rather than removed, which is why the reference above must
    // still resolve.
    EXPECT_FALSE(zombie->activeSelf()) << "4 a step: dead on the third";
    EXPECT_EQ(w.world().luckyDestroyed, 1);
  }
}

TEST(Health, TheAttackEndsWithItsAnimation) {
  Ground w;
  w.st().attack = true;
  w.st().endAnimation("somethingElse");
  EXPECT_TRUE(w.st().attack);
  w.st().endAnimation("attackEnd");
  EXPECT_FALSE(w.st().attack);
  w.st().endAnimation("attackEnd");  // with none in progress: nothing changes
  EXPECT_FALSE(w.st().attack);
  w.st().attack = true;
  // Here a real swing runs: its end event must fall between 0.2 s and 0.5 s after the trigger.
  w.body().get<engine::Animator>()->setTrigger("stickAttackSword1");
  w.g.seconds(0.2);
  EXPECT_TRUE(w.st().attack);
  w.g.seconds(0.3);
  EXPECT_FALSE(w.st().attack) << "the swing's end event clears it";
}

TEST(Health, DeathLowersTheStoredLevelForgetsTheSaveAndShowsTheFailedPanel) {
  // Level 1 is the lower end and stays at 1; the others drop by one.
  for (auto [level, stored] : {std::pair{7, 6}, {1, 1}, {30, 29}}) {
    SCOPED_TRACE(level);
    Ground w(level);
    game::display& d = w.world();
    // The keys are filled first, so that their absence after the death proves they were deleted.
    w.g.store().setString(keys::saveInventory, "something saved");
    w.g.store().setFloat(keys::playerHealth, 55);
    // The objects are fetched while the player is alive, since the way to them leads through its
    // component.
    GameObject* bar = d.inventoryShortButtons[0].get()->parent();
    GameObject* healthGroup = w.st().healthBar.get()->parent();
    auto* follow = w.g.scene().mainCamera()->get<game::cameraFollow>();
    ASSERT_TRUE(follow && follow->follow);
    engine::ObjectRef player = w.body().ref();
    game::stick& st = w.st();
    st.playerDied();
    st.playerDied();  // a second request in the same frame does nothing
    // Were the second request to count, level 7 would be stored as 5 instead of 6.
    EXPECT_EQ(w.g.store().getInt(keys::globalLevel, 1), stored);
    EXPECT_FALSE(w.g.store().hasKey(keys::saveInventory));
    EXPECT_FALSE(w.g.store().hasKey(keys::playerHealth));
    EXPECT_FALSE(follow->follow);
    EXPECT_FALSE(bar->activeSelf());
    EXPECT_FALSE(healthGroup->activeSelf());
    EXPECT_TRUE(d.levelFailedUI.get()->activeSelf());
    EXPECT_FALSE(player.get()) << "the player object goes";
  }
}

TEST(Health, AMissingLevelKeyStaysLevelOneOnDeath) {
  // The setup function removes the key, so the death has to work from the default of 1.
  GameWorld g(1, [](engine::Store& s) { s.deleteKey(keys::globalLevel); });
  g.frames(5);
  g.player()->playerDied();
  EXPECT_EQ(g.store().getInt(keys::globalLevel, 1), 1);
}

TEST(Health, NoDeathOnceTheLevelIsComplete) {
  Ground w(7);
  // Set by hand to stand for a completed level; the death request must then change neither the
  // player, the store nor the panel.
  w.world().levelFinished = true;
  w.st().playerDied();
  EXPECT_TRUE(w.st().live);
  EXPECT_EQ(w.g.store().getInt(keys::globalLevel, 1), 7);
  EXPECT_FALSE(w.world().levelFailedUI.get()->activeSelf());
}

TEST(Health, TheKillZoneTriggerEndsAFullHealthLife) {
  Ground w(7);
  // Health is never touched here, so the death can come only from the place the player is moved
  // to.
  w.body().setPosition({0, -29, 0});
  w.g.frames(5);
  EXPECT_EQ(w.g.player(), nullptr);
  EXPECT_EQ(w.g.store().getInt(keys::globalLevel, 1), 6);
  EXPECT_TRUE(w.world().levelFailedUI.get()->activeSelf());
}
