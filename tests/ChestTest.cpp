// Chests: the first chest of levels 11, 14 and 18 comes filled, every other
// one starts empty, and a placed chest is always empty.
#include <gtest/gtest.h>

#include <vector>

#include "inventory/ItemStack.h"
#include "inventory/chest.h"
#include "support/GameFixture.h"
#include "support/Slots.h"
#include "world/Catalogue.h"
#include "world/LevelLayouts.h"

using engine::GameObject;
using game::cellCoord;
using testsupport::GameWorld;
using testsupport::Stack;

namespace {

// Compares every slot of a chest with an expected list after it is created or placed, and counts
// the pick-ups that appear when one is broken. The world's createdChestStuff flag ties the chests
// of a level together: it starts false, turns true once the level's preset has been used, and
// chests made after that are empty. Expected lists start from an empty chest and have the filled
// slots laid over them. The chest returned here belongs to the world, so the reference ends with
// the block.
game::chest& chestAt(GameWorld& g, int column) {
  GameObject* box = g.world().createBlock(game::kinds::chest, {cellCoord(column), cellCoord(6), 0});
  return *box->get<game::chest>();
}

// Empty slots are listed too, each with no name and zeros, so an unexpected item in any slot fails
// the comparison.
std::vector<Stack> emptyChest() {
  std::vector<Stack> out;
  for (int i = 0; i < game::chest::kSlots; ++i) out.push_back({i, "", 0, 0});
  return out;
}

// Each stack replaces the entry its slot number names: {3, "torch", 1, 9} lands at index 3. The
// slot must be below kSlots.
std::vector<Stack> emptyExcept(std::vector<Stack> filled) {
  std::vector<Stack> out = emptyChest();
  for (const Stack& s : filled) out[size_t(s.slot)] = s;
  return out;
}

}  // namespace

TEST(Chests, TheFirstChestOfLevelsElevenFourteenAndEighteenIsFilledAndNoOther) {
  struct Case {
    int level;
    std::vector<Stack> first;
  };
  const Case cases[] = {
      {11, {{3, "torch", 1, 9}}},
      {14, {{0, "carrot", 1, 18}}},
      {18, {{0, "bread", 1, 20}, {1, "torch", 2, 9}}},
      {5, {}},
      {1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    GameWorld g(c.level);
    g.frame();
    ASSERT_FALSE(g.world().createdChestStuff);
    testsupport::expectSlots(chestAt(g, 3), emptyExcept(c.first), "first chest");
    // Levels 5 and 1 have no preset, so there the flag must stay false even after a chest was
    // made.
    EXPECT_EQ(g.world().createdChestStuff, !c.first.empty());
    testsupport::expectSlots(chestAt(g, 5), emptyChest(), "second chest");
  }
}

TEST(Chests, TheLuckyBlocksChestOnLevelElevenHoldsTheTorch) {
  GameWorld g(11);
  g.frame();
  const engine::Vec3 at{cellCoord(7), cellCoord(1), 0};
  g.world().startRoutine(g.world().waitAndCreateLuckyItem(at, 2));
  // The chest is made by a routine, not by the call itself, so game time has to pass before it can
  // be found.
  g.seconds(0.5);
  GameObject* box = g.at("chest(Clone)", at.xy());
  ASSERT_NE(box, nullptr);
  testsupport::expectSlots(*box->get<game::chest>(), emptyExcept({{3, "torch", 1, 9}}), "cage chest");
}

TEST(Chests, AChestPlacedFromTheInventoryIsEmptyEvenAsTheFirstOfLevelEighteen) {
  GameWorld g(18);
  g.frames(40);
  testsupport::give(*g.player(), {{0, "chest", 1, 1}});
  const engine::Vec2 cell{cellCoord(1), cellCoord(1)};
  g.tapWorld(cell);
  GameObject* box = g.at("chest(Clone)", cell);
  ASSERT_NE(box, nullptr);
  testsupport::expectSlots(*box->get<game::chest>(), emptyChest(), "placed chest");
  EXPECT_TRUE(g.world().createdChestStuff);  // the preset went to it and was cleared
  testsupport::expectSlots(chestAt(g, 4), emptyChest(), "next chest");
}

TEST(Chests, ABrokenChestsContentsAppearWhereItStood) {
  GameWorld g(18);
  g.frames(40);
  // The level's first chest (bread x1, torch x2), on the ground within reach.
  GameObject* placed = g.world().createBlock(game::kinds::chest, {cellCoord(1), cellCoord(1), 0});
  ASSERT_NE(placed, nullptr);
  game::chest& box = *placed->get<game::chest>();
  // The position is copied before the touch, since box refers into the block that the touch
  // destroys.
  const engine::Vec3 centre = box.gameObject().position();
  const engine::Vec2 screen = g.engine().worldToScreen(centre.xy());
  g.frame([&] { g.input().fingerDown(0, screen); });  // the break happens on touching down
  ASSERT_EQ(g.count("chest(Clone)"), 0);
  std::vector<GameObject*> contents = g.named("torchItem(Clone)");
  for (GameObject* bread : g.named("breadItem(Clone)")) contents.push_back(bread);
  // One bread and two torches make three bodies: a stack this small is not merged.
  ASSERT_EQ(contents.size(), 3u);
  for (GameObject* drop : contents) {
    SCOPED_TRACE(drop->name());
    EXPECT_FLOAT_EQ(drop->position().x, centre.x);
    EXPECT_FLOAT_EQ(drop->position().y, centre.y);
  }
  const std::vector<GameObject*> chestDrop = g.named("chestItem(Clone)");
  ASSERT_EQ(chestDrop.size(), 1u);
  // The chest's own pick-up starts lower than its contents, which appear exactly at the centre.
  EXPECT_FLOAT_EQ(chestDrop[0]->position().y, centre.y - game::kDropOffsetY);
  g.frame([&] { g.input().fingerUp(0, screen); });
}

TEST(Chests, ABigStackDropsAsABoundedFewPickUpsThatGiveItAllBack) {
  struct Case {
    int count;
    size_t bodies;
  };
  // Up to twenty each item is its own pick-up, as it always was.
  const Case cases[] = {{3, 3}, {20, 20}, {21, 20}, {1000, 20}, {100000, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    GameWorld g(5);
    g.frames(40);
    GameObject* placed = g.world().createBlock(game::kinds::chest, {cellCoord(1), cellCoord(1), 0});
    ASSERT_NE(placed, nullptr);
    game::chest& box = *placed->get<game::chest>();
    // The three arrays describe one slot together, so the same index has to be set in all of them.
    box.itemName[4] = "torch";
    box.itemValue[4] = c.count;
    box.itemIndex[4] = game::kinds::torch;
    const engine::Vec2 screen = g.engine().worldToScreen(box.gameObject().position().xy());
    g.frame([&] { g.input().fingerDown(0, screen); });
    g.frame([&] { g.input().fingerUp(0, screen); });
    const std::vector<GameObject*> drops = g.named("torchItem(Clone)");
    ASSERT_EQ(drops.size(), c.bodies);
    // With 21 torches in 20 bodies some body must stand for more than one, so the counts are added
    // up, not the bodies.
    int carried = 0;
    for (GameObject* drop : drops) carried += game::pickUpCount(*drop);
    EXPECT_EQ(carried, c.count);
    // Each is picked up by walking into it, the player's own contact rule.
    for (GameObject* drop : g.named("torchItem(Clone)")) {
      drop->setPosition(g.player()->gameObject().position() + engine::Vec3{0, 0.6f, 0});
      g.frames(6);
    }
    EXPECT_EQ(g.count("torchItem(Clone)"), 0);
    EXPECT_EQ(game::totalOf(g.player()->inventory, "torch"), c.count);
  }
}
