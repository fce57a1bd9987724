// Whole level attempts played through the player's own inputs: finishing
// level 1 and carrying the sword into level 2; dying and retrying lower.
#include <gtest/gtest.h>

#include "support/GameFixture.h"
#include "world/LevelLayouts.h"
#include "world/SavedState.h"

using engine::Vec2;
using game::cellCoord;
using testsupport::GameWorld;
namespace keys = game::keys;

namespace {

int slotOf(const game::Inventory& inv, const std::string& name) {
  for (int i = 0; i < game::Inventory::kSlots; ++i)
    if (inv.itemName[size_t(i)] == name) return i;
  return -1;
}

}  // namespace

TEST(LevelScriptedRun, FinishLevelOneAndTakeTheSwordIntoLevelTwo) {
  GameWorld g(1);
  g.frames(40);
  const Vec2 lucky{cellCoord(4), cellCoord(1)};
  ASSERT_NE(g.at("luckyBlock(Clone)", lucky), nullptr);

  // Walk up to the lucky block and tap it.
  g.joy(1, 0);
  ASSERT_TRUE(g.runUntil([&] { return g.playerPosition().x > lucky.x - 3; }, 120));
  g.joy(0, 0);
  g.frames(10);
  g.tapWorld(lucky);
  EXPECT_EQ(g.at("luckyBlock(Clone)", lucky), nullptr);
  ASSERT_TRUE(g.runUntil([&] { return g.count("stoneSwordItem(Clone)") == 1; }, 30));

  // Let it land, then walk into it.
  g.frames(40);
  g.joy(1, 0);
  ASSERT_TRUE(g.runUntil([&] { return slotOf(g.player()->inventory, "stoneSword") >= 0; }, 90));
  g.joy(0, 0);
  EXPECT_EQ(g.count("stoneSwordItem(Clone)"), 0);

  // 3.3 s after the break the level is complete.
  ASSERT_TRUE(g.runUntil([&] { return g.world().levelCompletedUI.get()->activeSelf(); }, 4 * 60));
  const int slot = slotOf(g.player()->inventory, "stoneSword");
  const float health = g.player()->health;
  ASSERT_TRUE(g.press("nextButton"));
  ASSERT_TRUE(g.runUntil([&] { return !g.world().levelFinished; }, 30));
  g.frame();  // the new level builds before its first frame

  EXPECT_EQ(g.scene().name(), "Staza1");
  EXPECT_EQ(g.world().globalLevel, 2);
  EXPECT_EQ(g.store().getInt(keys::globalLevel, 1), 2);
  ASSERT_NE(g.player(), nullptr);
  const game::Inventory& inv = g.player()->inventory;
  EXPECT_EQ(slotOf(inv, "stoneSword"), slot);
  EXPECT_EQ(inv.itemValue[size_t(slot)], 1);
  EXPECT_EQ(inv.itemIndex[size_t(slot)], 29);
  EXPECT_FLOAT_EQ(g.player()->health, health);
  EXPECT_EQ(g.world().luckyCountLevel, 2);
}

TEST(LevelScriptedRun, DieOnLevelThreeAndRetryLevelTwoEmptyHanded) {
  GameWorld g(3);
  g.frames(40);
  g.player()->inputItemInInventory("wood", 3, false);
  // Pausing saves; a tap on the panel resumes.
  ASSERT_TRUE(g.press("pauseButton"));
  ASSERT_FALSE(g.store().getString(keys::saveInventory, "").empty());
  ASSERT_TRUE(g.press("PauseUI"));

  // Off the left end of the level and down into the kill zone.
  g.joy(-1, 0);
  ASSERT_TRUE(g.runUntil([&] { return g.world().levelFailedUI.get()->activeSelf(); }, 6 * 60));
  g.joy(0, 0);
  EXPECT_EQ(g.player(), nullptr);
  EXPECT_EQ(g.store().getInt(keys::globalLevel, 1), 2);
  EXPECT_FALSE(g.store().hasKey(keys::saveInventory));

  ASSERT_TRUE(g.press("retryButton"));
  ASSERT_TRUE(g.runUntil([&] { return g.world().globalLevel == 2; }, 30));
  g.frame();
  ASSERT_NE(g.player(), nullptr);
  EXPECT_FLOAT_EQ(g.player()->health, 100);
  EXPECT_EQ(slotOf(g.player()->inventory, "wood"), -1);
  EXPECT_TRUE(g.player()->live);
  EXPECT_EQ(g.world().luckyCountLevel, 2);
}
