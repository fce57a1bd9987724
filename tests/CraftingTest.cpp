// Crafting at a crafting table: what the recipe buttons show for what the
// player carries, what a craft takes and gives, and a full inventory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inventory/craftInventoryUI.h"
#include "support/GameFixture.h"
#include "support/Slots.h"
#include "world/Catalogue.h"
#include "world/LevelLayouts.h"

using engine::GameObject;
using game::cellCoord;
using testsupport::GameWorld;
using testsupport::Stack;

namespace {

// Level 1 with a crafting table beside the player, the crafting screen open.
struct Bench {
  // The bench owns the world, so references from the helpers below must not outlive it.
  GameWorld g{1};

  // The table has to stand there before the inventory button is pressed, and the last check
  // confirms that the crafting screen is what opened. These are EXPECT checks because ASSERT
  // returns from the function, which a constructor does not allow.
  explicit Bench(const std::vector<Stack>& carried) {
    g.frames(40);
    g.world().createBlock(game::kinds::craftingTable, {cellCoord(1), cellCoord(1), 0});
    testsupport::give(*g.player(), carried);
    g.frames(2);
    EXPECT_TRUE(g.press("inventoryButton"));
    EXPECT_NE(g.scene().find("CraftingInventory"), nullptr);
  }
  // Buttons are named invBut1 to invBut14. The result is dereferenced unchecked, so a wrong number
  // crashes the test instead of failing it.
  GameObject& button(int n) { return *g.scene().findAny("invBut" + std::to_string(n)); }
  std::string label(int n) { return button(n).child(1)->get<engine::Text>()->text; }
  // Child 0 carries the picture and child 1 the text; an alpha of 0.3 is the greyed-out look.
  float alpha(int n) { return button(n).child(0)->get<engine::Image>()->color.a; }
  game::craftInventoryUI& recipe(int n) { return *button(n).get<game::craftInventoryUI>(); }
  // A failed ASSERT leaves only this helper, so the calling test goes on to its next check.
  void craft(int n) { ASSERT_TRUE(g.press("invBut" + std::to_string(n))); }
  game::Inventory& inv() { return g.player()->inventory; }
};

}  // namespace

TEST(Crafting, TheScreenSceneSetsTenRecipesWithPositiveCostsAndFourWithout) {
  Bench b({});
  for (int n = 1; n <= 14; ++n) {
    SCOPED_TRACE(n);
    // Button 6 needs wheat (psenica), the others up to 10 need wood, and 11 to 14 have no
    // ingredient.
    EXPECT_EQ(b.recipe(n).needItem, n == 6 ? "psenica" : n <= 10 ? "wood" : "");
    if (n <= 10)
      EXPECT_GT(b.recipe(n).needValue, 0);
    else
      EXPECT_EQ(b.recipe(n).needValue, 0);
  }
}

TEST(Crafting, ButtonsShowHowManyTimesEachRecipeFitsOrGreyOut) {
  struct Label {
    int button;
    const char* text;
    float alpha;
  };
  struct Case {
    const char* what;
    std::vector<Stack> carried;
    std::vector<Label> labels;
  };
  // Costs: door 6, chest 8, crafting table 4, torch 1, wood2 1, bread 3 wheat,
  // ladder 3, stairs 2, bookshelf 6, sign 2.
  const Case cases[] = {
      {"nothing carried", {}, {{1, "", 0.3f}, {4, "", 0.3f}, {6, "", 0.3f}, {11, "", 1}}},
      {"nine wood", {{2, "wood", 9, 3}},
       {{1, "x1", 1}, {2, "x1", 1}, {3, "x2", 1}, {4, "x9", 1}, {6, "", 0.3f}, {8, "x4", 1}, {14, "", 1}}},
      {"wood in two stacks counts together", {{1, "wood", 3, 3}, {4, "wood", 6, 3}}, {{3, "x2", 1}, {1, "x1", 1}}},
      {"only plain wood counts", {{0, "wood2", 9, 16}, {1, "wood3", 9, 49}}, {{4, "", 0.3f}}},
      {"seven wheat", {{5, "psenica", 7, 19}}, {{6, "x2", 1}, {4, "", 0.3f}}},
  };
  // The label is the carried amount divided by the cost, rounded down: nine wood gives 9/4 = x2
  // tables and 9/2 = x4 stairs. Where not even one fits, the text is empty and the picture grey;
  // buttons without a recipe have no text but stay bright.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bench b(c.carried);
    for (const Label& l : c.labels) {
      SCOPED_TRACE(l.button);
      EXPECT_EQ(b.label(l.button), l.text);
      EXPECT_FLOAT_EQ(b.alpha(l.button), l.alpha);
    }
  }
}

TEST(Crafting, ACraftSpendsExactlyTheCostLowestSlotsFirst) {
  Bench b({{1, "wood", 3, 3}, {4, "wood", 6, 3}});
  b.craft(3);  // a crafting table for 4
  // The cost of 4 takes all 3 from slot 1 and 1 from slot 4, leaving 5. The emptied slot gets the
  // number -1, and the table goes to slot 0, the first empty one.
  testsupport::expectSlots(b.inv(), {{1, "", 0, -1}, {4, "wood", 5, 3}, {0, "craftingTable", 1, 10}}, "player");
  EXPECT_EQ(b.label(3), "x1");
  b.craft(3);
  // 5 - 4 leaves one wood, and the second table joins the stack in slot 0.
  testsupport::expectSlots(b.inv(), {{4, "wood", 1, 3}, {0, "craftingTable", 2, 10}}, "player");
  EXPECT_EQ(b.label(3), "");
  EXPECT_FLOAT_EQ(b.alpha(3), 0.3f);
  b.craft(3);  // too few: nothing happens
  testsupport::expectSlots(b.inv(), {{4, "wood", 1, 3}, {0, "craftingTable", 2, 10}}, "player");
  testsupport::expectButtonsShow(b.g.world(), b.inv(), b.g.world().inventoryShortButtons);
  EXPECT_EQ(b.g.plays(12), 0);  // crafted things arrive silently
}

TEST(Crafting, TheRecipeGoesByTheButtonsNameNotItsShownIngredient) {
  Bench b({{0, "wood", 2, 3}, {1, "psenica", 5, 19}});
  b.craft(6);  // bread for 3 wheat; wood untouched
  testsupport::expectSlots(b.inv(), {{0, "wood", 2, 3}, {1, "psenica", 2, 19}, {2, "bread", 1, 20}}, "player");
  // The torch button showing the wheat count still spends wood.
  b.recipe(4).needItem = "psenica";
  // Labels are worked out again only by this call, which now counts the 2 wheat left for a recipe
  // costing 1.
  b.g.world().loadCraftingItems();
  EXPECT_EQ(b.label(4), "x2");
  b.craft(4);
  // One wood is gone and the wheat is untouched, so the cost follows the button, not needItem.
  testsupport::expectSlots(b.inv(), {{0, "wood", 1, 3}, {1, "psenica", 2, 19}, {3, "torch", 1, 9}}, "player");
}

TEST(Crafting, AProductJoinsItsStackOrTheFirstEmptySlot) {
  Bench b({{0, "stone", 1, 6}, {1, "wood", 12, 3}, {5, "door", 2, 17}});
  b.craft(1);
  // The door joins the stack in slot 5 although slot 2 is free, and 12 - 6 leaves 6 wood.
  testsupport::expectSlots(b.inv(), {{5, "door", 3, 17}, {1, "wood", 6, 3}, {2, "", 0, 0}}, "player");
  b.craft(2);
  EXPECT_EQ(b.inv().itemName[1], "wood");  // 6 wood is not enough for a chest
  b.craft(7);
  // With no ladder stack to join, the product takes slot 2, the first empty one, and 6 - 3 leaves
  // 3 wood.
  testsupport::expectSlots(b.inv(), {{1, "wood", 3, 3}, {2, "merdevine", 1, 21}}, "player");
}

TEST(Crafting, WithNoRoomForTheProductNothingIsTaken) {
  std::vector<Stack> full;
  // Each slot gets a different name, so there is neither a free slot nor a stack the torch could
  // join.
  for (int i = 0; i < game::Inventory::kSlots; ++i) full.push_back({i, "kind" + std::to_string(i), 1, 6});
  full[7] = {7, "wood", 5, 3};
  {
    SCOPED_TRACE("the wood stack stays: no slot is left for a torch");
    Bench b(full);
    b.craft(4);
    // Paying 1 of 5 would leave the slot in use, so the wood must still be 5: a craft either
    // happens completely or not at all.
    testsupport::expectSlots(b.inv(), {{7, "wood", 5, 3}}, "player");
    EXPECT_EQ(game::slotNamed(b.inv(), "torch"), -1);
    EXPECT_EQ(b.label(4), "x5");
  }
  {
    SCOPED_TRACE("paying empties the wood slot, which takes the torch");
    // With a single wood the payment itself frees slot 7, so room has to be judged as it is after
    // paying.
    full[7] = {7, "wood", 1, 3};
    Bench b(full);
    b.craft(4);
    testsupport::expectSlots(b.inv(), {{7, "torch", 1, 9}}, "player");
  }
}

// Every recipe gives the product it names, under that product's own
// catalogue index, and the product is kept by a save and a restore.
TEST(Crafting, EachOfTheTenRecipesGivesItsCatalogueProductWhichSurvivesARestore) {
  struct Row {
    int button;
    const char* product;
    int index;
  };
  const Row rows[] = {{1, "door", 17},      {2, "chest", 1},  {3, "craftingTable", 10}, {4, "torch", 9},
                      {5, "wood2", 16},     {6, "bread", 20}, {7, "merdevine", 21},     {8, "stepenice", 22},
                      {9, "bookshelf", 23}, {10, "sign", 24}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.product);
    Bench b({{0, "wood", 40, 3}, {1, "psenica", 9, 19}});
    b.craft(r.button);
    const int slot = game::slotNamed(b.inv(), r.product);
    ASSERT_GE(slot, 0) << "crafted";
    EXPECT_EQ(b.inv().itemIndex[size_t(slot)], r.index);
    EXPECT_STREQ(game::kind(r.index).inventoryName, r.product) << "the index names the product";
    EXPECT_EQ(b.inv().itemValue[size_t(slot)], 1);
    b.g.world().encodeData();
    b.g.engine().loadSceneNow("Staza1");
    b.g.frame();
    testsupport::expectSlots(b.g.player()->inventory, {{slot, r.product, 1, r.index}}, "restored");
  }
}

// Away from any crafting table the screen still opens, with only the
// table itself to make; made by hand and placed, the table opens the rest.
TEST(Crafting, AwayFromATableOnlyTheTableIsMadeByHandAndThenItOpensTheRest) {
  GameWorld g{1};
  g.frames(40);
  testsupport::give(*g.player(), {{1, "wood", 9, 3}, {2, "psenica", 6, 19}});
  ASSERT_TRUE(g.press("inventoryButton"));
  ASSERT_NE(g.scene().find("CraftingInventory"), nullptr);
  auto button = [&](int n) -> GameObject& { return *g.scene().findAny("invBut" + std::to_string(n)); };
  auto label = [&](int n) { return button(n).child(1)->get<engine::Text>()->text; };
  auto alpha = [&](int n) { return button(n).child(0)->get<engine::Image>()->color.a; };
  game::Inventory& inv = g.player()->inventory;
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(label(n), n == 3 ? "x2" : "");
    EXPECT_FLOAT_EQ(alpha(n), n == 3 ? 1 : 0.3f);
  }
  ASSERT_TRUE(g.press("invBut4"));  // a torch needs a table
  ASSERT_TRUE(g.press("invBut6"));  // so does bread
  testsupport::expectSlots(inv, {{0, "", 0, 0}, {1, "wood", 9, 3}, {2, "psenica", 6, 19}}, "dim recipes are inert");
  ASSERT_TRUE(g.press("invBut3"));
  testsupport::expectSlots(inv, {{0, "craftingTable", 1, 10}, {1, "wood", 5, 3}}, "made by hand");
  EXPECT_EQ(label(3), "x1");
  EXPECT_EQ(label(4), "");
  // Closed, placed beside the start (slot 0 is selected), opened again.
  ASSERT_TRUE(g.press("inventoryButton"));
  g.tapWorld({cellCoord(1), cellCoord(1)});
  g.frames(2);
  ASSERT_EQ(g.count("craftingTable(Clone)"), 1);
  ASSERT_TRUE(g.press("inventoryButton"));
  EXPECT_EQ(label(4), "x5");
  EXPECT_FLOAT_EQ(alpha(4), 1);
  ASSERT_TRUE(g.press("invBut4"));
  EXPECT_GE(game::slotNamed(inv, "torch"), 0);
}
