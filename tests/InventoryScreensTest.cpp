// The inventory screens: dragging stacks between the player's slots and a
// chest's, the long inventory with its chest and crafting screens, and how
// the world and the action buttons follow them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inventory/chest.h"
#include "platform/Physics.h"
#include "support/GameFixture.h"
#include "support/Slots.h"
#include "world/Catalogue.h"
#include "world/LevelLayouts.h"

using engine::GameObject;
using game::cellCoord;
using testsupport::GameWorld;
using testsupport::Stack;

namespace {

namespace kinds = game::kinds;

// Level 1 with a chest at column 2 that the player can stand on, and a
// crafting table that can be put next to the start.
struct Screens {
  // Sound is on because tests here count how often the chest's opening and closing sounds play.
  GameWorld g{1, GameWorld::withSound(true)};
  // Null until placeChest runs. The shared checks test it first, so cases without a chest can use
  // them too.
  game::chest* box = nullptr;

  Screens() { g.frames(40); }
  game::display& d() { return g.world(); }
  game::stick& player() { return *g.player(); }
  bool shown(const char* name) { return g.scene().find(name) != nullptr; }

  void placeChest(const std::vector<Stack>& stacks = {}) {
    GameObject* c = d().createBlock(kinds::chest, {cellCoord(2), cellCoord(1), 0});
    box = c->get<game::chest>();
    for (const Stack& s : stacks) testsupport::put(*box, s);
  }
  // Needs placeChest first. The player is set above the chest with no speed left over, then falls
  // until chestCol names this very chest, for at most 90 frames. A failed ASSERT here returns from
  // this helper only; the calling test goes on.
  void standOnChest() {
    GameObject& self = player().gameObject();
    self.setPosition({cellCoord(2), 4.2f, 0});
    self.get<engine::Rigidbody>()->setVelocity({0, 0});
    ASSERT_TRUE(g.runUntil([&] { return player().chestCol.get() == &box->gameObject(); }, 90));
    g.frames(10);
  }
  // Holds the stick to the left until contact with the chest ends, then centres it, so that later
  // steps do not run with the player still being steered.
  void walkOffChest() {
    g.joy(-1, 0);
    ASSERT_TRUE(g.runUntil([&] { return !player().chestCol; }, 90));
    g.joy(0, 0);
    g.frames(20);
  }
  void craftingTableAt(int column) { d().createBlock(kinds::craftingTable, {cellCoord(column), cellCoord(1), 0}); }
  void toggleInventory() { ASSERT_TRUE(g.press("inventoryButton")); }
  // Every button on screen shows what its slot holds.
  void expectButtonsCurrent() {
    // The chest's buttons are compared only while its screen is up, because they are filled when
    // it opens and may be out of date before that.
    testsupport::expectButtonsShow(d(), player().inventory, d().inventoryShortButtons);
    if (box && shown("ChestInventory")) testsupport::expectButtonsShow(d(), *box, box->buttons);
  }
};

}  // namespace

// Each case gets a fresh world, so no stack or recorded drag carries over. Slots in the data count
// from 0 and button names from 1: "invButton3" is slot 2. In the first case the five wood in slot
// 2 go to "invButton10", slot 9; in the second, stacks of 5 and 3 trade places instead of becoming
// 8. An empty name stands for an empty slot.
TEST(InventoryScreens, DropsSwapOrMoveStacksBetweenAnyTwoSlotsAndNeverMerge) {
  // LeftChest opens the inventory on the chest and then walks away. The chest's screen stays up,
  // so its buttons can still be dragged although the player no longer touches the chest.
  enum class Place { Start, AtChest, LeftChest };
  struct Case {
    const char* what;
    std::vector<Stack> player, box;
    Place place;
    const char* from;
    const char* to;  // nullptr: released over the world, outside every slot
    std::vector<Stack> playerAfter, boxAfter;
  };
  const Case cases[] = {
      {"a stack moves whole into an empty slot", {{2, "wood", 5, 3}}, {}, Place::Start, "invButton3", "invButton10",
       {{2, "", 0, 0}, {9, "wood", 5, 3}}, {}},
      {"same names swap, never merge", {{2, "wood", 5, 3}, {4, "wood", 3, 3}}, {}, Place::Start, "invButton3",
       "invButton5", {{2, "wood", 3, 3}, {4, "wood", 5, 3}}, {}},
      {"player to an empty chest slot", {{0, "apple", 2, 4}}, {}, Place::AtChest, "invButton1", "chestSlot4",
       {{0, "", 0, 0}}, {{3, "apple", 2, 4}}},
      {"chest to player: the apples go into the chest", {{1, "apple", 3, 4}}, {{0, "torch", 2, 9}}, Place::AtChest,
       "chestSlot1", "invButton2", {{1, "torch", 2, 9}}, {{0, "apple", 3, 4}}},
      {"chest to chest", {}, {{0, "torch", 2, 9}, {1, "bread", 1, 20}}, Place::AtChest, "chestSlot1", "chestSlot2", {},
       {{0, "bread", 1, 20}, {1, "torch", 2, 9}}},
      {"an empty source moves nothing", {{0, "wood", 4, 3}}, {}, Place::Start, "invButton5", "invButton1",
       {{0, "wood", 4, 3}, {4, "", 0, 0}}, {}},
      {"released over the source", {{0, "wood", 4, 3}}, {}, Place::Start, "invButton1", "invButton1",
       {{0, "wood", 4, 3}}, {}},
      {"released outside the slots", {{0, "wood", 4, 3}}, {}, Place::Start, "invButton1", nullptr,
       {{0, "wood", 4, 3}}, {}},
      {"a chest source after walking away", {{1, "apple", 3, 4}}, {{0, "torch", 2, 9}}, Place::LeftChest,
       "chestSlot1", "invButton2", {{1, "apple", 3, 4}}, {{0, "torch", 2, 9}}},
      // Nothing to write to: the stack stays with the player.
      {"onto a chest slot after walking away", {{1, "apple", 3, 4}}, {{0, "torch", 2, 9}}, Place::LeftChest,
       "invButton2", "chestSlot1", {{1, "apple", 3, 4}}, {{0, "torch", 2, 9}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Screens s;
    testsupport::give(s.player(), c.player);
    // The chest has to be under the player before the inventory opens, since that press decides
    // whether the chest's screen comes with it.
    if (c.place != Place::Start) {
      s.placeChest(c.box);
      s.standOnChest();
    }
    s.toggleInventory();
    // Walking off comes after opening; the other way round there would be no chest slot on screen
    // to drag.
    if (c.place == Place::LeftChest) s.walkOffChest();
    ASSERT_TRUE(s.shown("invButton10"));
    if (c.place != Place::Start) {
      ASSERT_TRUE(s.shown("chestSlot1"));
    }
    // The result says that the gesture could be made, not that a stack moved: it must be true even
    // for the cases that leave all slots as they were.
    const bool dropped = c.to ? s.g.drag(c.from, c.to) : s.g.dragTo(c.from, {640, 600});
    ASSERT_TRUE(dropped);
    testsupport::expectSlots(s.player().inventory, c.playerAfter, "player");
    if (s.box) testsupport::expectSlots(*s.box, c.boxAfter, "chest");
    s.expectButtonsCurrent();
    // The indicator must be hidden after every release, including those that move nothing.
    EXPECT_FALSE(s.d().movingIndicator->activeSelf());
  }
}

TEST(InventoryScreens, ADragStaysRecordedUntilAReleaseOverAnotherSlot) {
  Screens s;
  testsupport::give(s.player(), {{0, "wood", 4, 3}});
  // Pressing and releasing over the same slot moves nothing, but slot 0 stays recorded as the
  // source, which the last drag of this test relies on.
  ASSERT_TRUE(s.g.drag("invButton1", "invButton1"));
  EXPECT_EQ(s.d().movObjectIndex, 0);
  // While pressed, the indicator shows the stack; released, it hides.
  const engine::Vec2 slot1 = s.g.uiCentre(*s.g.scene().find("invButton1"));
  s.g.frame([&] { s.g.input().fingerDown(0, slot1); });
  EXPECT_TRUE(s.d().movingIndicator->activeSelf());
  EXPECT_EQ(s.d().movingIndicator->get<engine::Image>()->sprite, game::itemPicture(s.d(), 3));
  // Moving and releasing take a frame each, so the game sees the finger away from slot 1 before it
  // is lifted.
  s.g.frame([&] { s.g.input().fingerMove(0, {640, 600}); });
  s.g.frame([&] { s.g.input().fingerUp(0, {640, 600}); });
  EXPECT_FALSE(s.d().movingIndicator->activeSelf());
  // A release over the world does not clear the source either.
  EXPECT_EQ(s.d().movObjectIndex, 0);
  // A press that begins on the jump button and ends over slot 3 completes it.
  ASSERT_TRUE(s.g.drag("jumpButton", "invButton3"));
  // The press on the jump button records no new source, so the release uses slot 0 from before,
  // and the wood lands in slot 2, the slot of "invButton3".
  testsupport::expectSlots(s.player().inventory, {{0, "", 0, 0}, {2, "wood", 4, 3}}, "player");
  // Once the stack has moved, -1 marks that no drag is waiting. Without this reset the next
  // release over a slot would move something again.
  EXPECT_EQ(s.d().movObjectIndex, -1);
  s.expectButtonsCurrent();
}

TEST(InventoryScreens, TheInventoryButtonOpensTheChestOrTheCraftingScreenWithIt) {
  struct Case {
    const char* what;
    bool chest, table;
    bool chestScreen, craftScreen;
  };
  const Case cases[] = {
      {"nothing near: the screen of what is made by hand", false, false, false, true},
      {"at a chest", true, false, true, false},
      {"beside a crafting table", false, true, false, true},
      {"at a chest beside a crafting table", true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Screens s;
    if (c.chest) {
      s.placeChest({{5, "bread", 2, 20}});
      s.standOnChest();
    }
    if (c.table) s.craftingTableAt(c.chest ? 3 : 1);  // beside the chest, or beside the start
    s.g.frames(5);
    s.toggleInventory();
    EXPECT_TRUE(s.shown("LongInventory"));
    EXPECT_EQ(s.shown("ChestInventory"), c.chestScreen);
    EXPECT_EQ(s.shown("CraftingInventory"), c.craftScreen);
    EXPECT_EQ(s.g.plays(0), c.chest ? 1 : 0);  // the chest opening
    if (c.chest) s.expectButtonsCurrent();
    s.toggleInventory();
    EXPECT_FALSE(s.shown("LongInventory"));
    EXPECT_FALSE(s.shown("ChestInventory"));
    EXPECT_FALSE(s.shown("CraftingInventory"));
    EXPECT_EQ(s.g.plays(1), c.chest ? 1 : 0);  // the chest closing
  }
}

TEST(InventoryScreens, AnEmptyChestShowsFourteenBlankButtons) {
  Screens s;
  s.placeChest();
  s.standOnChest();
  // Left over from another chest: the screen is loaded afresh on opening.
  for (const auto& b : s.box->buttons) game::showStack(s.d(), *b.get(), "torch", 3, 9);
  // Opening has to replace the torches just painted on the buttons with the chest's real, empty
  // contents.
  s.toggleInventory();
  // The count is checked first, because the loop below would pass without testing anything if the
  // list were empty.
  ASSERT_EQ(s.box->buttons.size(), 14u);
  for (const auto& b : s.box->buttons) testsupport::expectShows(s.d(), *b.get(), std::nullopt, 0, 0);
}

// Walked away from the chest, closing takes its screen too (silently: no
// chest is at hand); a screen left up would swallow every world tap.
TEST(InventoryScreens, ClosingAfterWalkingAwayFromTheChestTakesItsScreenSilently) {
  Screens s;
  s.placeChest();
  s.standOnChest();
  s.toggleInventory();
  s.walkOffChest();
  s.toggleInventory();
  EXPECT_FALSE(s.shown("LongInventory"));
  EXPECT_FALSE(s.shown("ChestInventory"));
  EXPECT_EQ(s.g.plays(1), 0);
  // Opened again away from the chest: the crafting screen, not the chest's.
  s.toggleInventory();
  EXPECT_FALSE(s.shown("ChestInventory"));
  EXPECT_TRUE(s.shown("CraftingInventory"));
  s.toggleInventory();
  EXPECT_FALSE(s.shown("CraftingInventory"));
  // And the world answers taps again: the level's lucky block breaks.
  GameObject* lucky = s.g.scene().findAny("luckyBlock(Clone)");
  ASSERT_NE(lucky, nullptr);
  s.player().gameObject().setPosition({lucky->position().x - 2.4f, 4.2f, 0});
  s.g.frames(40);
  const engine::ObjectRef ref = lucky->ref();
  s.g.tapWorld(lucky->position().xy());
  EXPECT_FALSE(ref.get());
}

// An end panel takes the long inventory and either screen with it.
TEST(InventoryScreens, TheEndPanelsCloseTheLongInventoryAndItsScreens) {
  struct Case {
    const char* what;
    bool atChest, completed;
  };
  const Case cases[] = {{"level completed", false, true},
                        {"level completed at a chest", true, true},
                        {"level failed", false, false},
                        {"level failed at a chest", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Screens s;
    if (c.atChest) {
      s.placeChest();
      s.standOnChest();
    }
    s.toggleInventory();
    ASSERT_TRUE(s.shown(c.atChest ? "ChestInventory" : "CraftingInventory"));
    if (c.completed) {
      s.d().luckyDestroyed = s.d().luckyCountLevel;
      s.d().CheckIfLevelIsFinished();
      s.g.seconds(3.05);
      ASSERT_TRUE(s.shown("levelCompletedUI"));
    } else {
      s.player().playerDied();
      s.g.frame();
      ASSERT_TRUE(s.shown("levelFailedUI"));
    }
    EXPECT_FALSE(s.shown("LongInventory"));
    EXPECT_FALSE(s.shown("ChestInventory"));
    EXPECT_FALSE(s.shown("CraftingInventory"));
  }
}

TEST(InventoryScreens, TheEKeyOpensAndClosesTheLongInventoryAndAMouseDragMovesAStack) {
  Screens s;
  testsupport::give(s.player(), {{0, "wood", 4, 3}});
  // This goes through the virtual button instead of a press on the screen's own button; both ways
  // must toggle the same inventory.
  s.g.tapButton(engine::VirtualButton::Inventory);
  EXPECT_TRUE(s.shown("LongInventory"));
  // Button 21 is slot 20, the last one, so the drag also shows that the far end of the long
  // inventory takes a stack.
  ASSERT_TRUE(s.g.drag("invButton1", "invButton21"));
  testsupport::expectSlots(s.player().inventory, {{0, "", 0, 0}, {20, "wood", 4, 3}}, "player");
  s.g.tapButton(engine::VirtualButton::Inventory);
  EXPECT_FALSE(s.shown("LongInventory"));
}

// What the action buttons show depends on what the selected slot holds now, not on what it held
// when it was selected. The first drag swaps the apple from slot 3 with the wood in selected slot
// 0, and the second swaps them back, with no new selection in between.
TEST(InventoryScreens, TheEatButtonFollowsADragIntoTheSelectedSlot) {
  Screens s;
  testsupport::give(s.player(), {{0, "wood", 4, 3}, {3, "apple", 1, 4}});
  ASSERT_TRUE(s.g.press("invButton1"));
  EXPECT_FALSE(s.shown("eatButton"));
  ASSERT_TRUE(s.g.drag("invButton4", "invButton1"));
  EXPECT_EQ(s.d().globalItemSelected, 0);  // the selection stays with the slot
  EXPECT_TRUE(s.shown("eatButton"));
  ASSERT_TRUE(s.g.drag("invButton1", "invButton4"));
  EXPECT_FALSE(s.shown("eatButton"));
  EXPECT_TRUE(s.shown("attackButton"));
}

// A touch screen's finger (numbered from 1) drags as the mouse does, while
// another finger holds the joystick: the first finger down is the pointer.
TEST(InventoryScreens, AFingerDragsAStackWhileAnotherHoldsTheJoystick) {
  Screens s;
  testsupport::give(s.player(), {{0, "wood", 4, 3}});
  ASSERT_TRUE(s.g.press("inventoryButton"));
  ASSERT_TRUE(s.shown("LongInventory"));
  auto centre = [&](const char* name) { return s.g.uiCentre(*s.g.scene().findAny(name)); };
  const engine::Vec2 from = centre("invButton1"), to = centre("invButton21"), stick = centre("joystick");
  s.g.frame([&] { s.g.input().fingerDown(3, from); });
  s.g.frame([&] { s.g.input().fingerDown(4, stick); });
  s.g.frame([&] { s.g.input().fingerMove(3, to); });
  s.g.frame([&] { s.g.input().fingerUp(3, to); });
  s.g.frame([&] { s.g.input().fingerUp(4, stick); });
  testsupport::expectSlots(s.player().inventory, {{0, "", 0, 0}, {20, "wood", 4, 3}}, "player");
}
