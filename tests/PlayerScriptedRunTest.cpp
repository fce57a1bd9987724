// A short play-through on level 1, driven only by the inputs a player has:
// run right, jump onto a step, break the step underfoot and pick up what
// it drops.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Physics.h"
#include "support/GameFixture.h"
#include "world/Catalogue.h"
#include "world/LevelLayouts.h"

using engine::Vec2;
using game::cellCoord;
using testsupport::GameWorld;

namespace {

}  // namespace

TEST(PlayerScriptedRun, RunJumpBreakAndPickUp) {
  GameWorld g(1);
  g.frames(40);
  // A one-block step two columns to the right of the start.
  g.world().createBlock(game::kinds::stone, {cellCoord(2), cellCoord(1), 0});
  const float standingY = g.playerPosition().y;

  g.joy(1, 0);
  ASSERT_TRUE(g.runUntil([&] { return g.playerPosition().x > 0.8f; }, 60));
  ASSERT_TRUE(g.press("jumpButton"));
  ASSERT_TRUE(g.runUntil([&] { return g.playerPosition().x > cellCoord(2); }, 60));
  g.joy(0, 0);
  g.seconds(0.7);
  const Vec2 onStep = g.playerPosition();
  EXPECT_NEAR(onStep.y, standingY + game::kGrid, 0.1f);
  EXPECT_GT(onStep.x, cellCoord(2) - game::kGrid / 2);
  EXPECT_LT(onStep.x, cellCoord(2) + game::kGrid / 2);
  EXPECT_TRUE(g.player()->colGroundNow());

  // Tap the step underfoot: it breaks into one stone item, which the player
  // meets on the way down and picks up.
  const Vec2 step{cellCoord(2), cellCoord(1)};
  const Vec2 screen = g.engine().worldToScreen(step);
  g.frame([&] { g.input().fingerDown(0, screen); });
  EXPECT_EQ(g.at("stone(Clone)", step), nullptr);
  EXPECT_EQ(g.count("stoneItem(Clone)"), 1);
  EXPECT_EQ(g.plays(3), 1);
  g.frame([&] { g.input().fingerUp(0, screen); });
  ASSERT_TRUE(g.runUntil([&] { return g.count("stoneItem(Clone)") == 0; }, 60));
  auto& inv = g.player()->inventory;
  EXPECT_EQ(inv.itemName[0], "stone");
  EXPECT_EQ(inv.itemValue[0], 1);
  EXPECT_EQ(inv.itemIndex[0], game::kinds::stone);
  EXPECT_EQ(g.plays(12), 1);
  g.seconds(0.5);
  EXPECT_NEAR(g.playerPosition().y, standingY, 0.05f);  // back down on the ground
}
