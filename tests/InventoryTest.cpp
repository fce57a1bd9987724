// The player's inventory: adding, taking, the slot buttons that show it,
// selecting a bar slot, and a chest's own slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "inventory/chest.h"
#include "inventory/inventoryUI.h"
#include "platform/Render.h"
#include "platform/Ui.h"
#include "support/GameFixture.h"
#include "world/Catalogue.h"
#include "world/LevelLayouts.h"

using engine::GameObject;
using testsupport::GameWorld;

namespace {

// The tests build a GameWorld, run a frame or more, change the inventory through game calls or
// direct writes, and compare what the slots hold with what their buttons show. A slot's state is
// spread over three parallel arrays, itemName, itemValue and itemIndex, which have to agree at the
// same position. Bag writes them together and then refreshes the button, and its expectSlot checks
// data and button in one step. The selection tests go through presses and virtual keys and read
// globalItemSelected. The chest has three such arrays of its own, checked against the drops found
// in the scene.
struct Slot {
  int slot;
  const char* name;
  int count;
  int index;
};

// Holds a reference, so the GameWorld must outlive the Bag. The player is looked up again on each
// call instead of being kept.
struct Bag {
  GameWorld& g;
  game::stick& s() { return *g.player(); }
  game::Inventory& inv() { return s().inventory; }
  // Writes the arrays directly, past the stacking done by inputItemInInventory, so a test can set
  // up layouts such as two stacks of one name. The refresh comes last, once the three values it
  // has to show are in place.
  void put(int slot, const std::string& name, int count, int index) {
    inv().itemName[size_t(slot)] = name;
    inv().itemValue[size_t(slot)] = count;
    inv().itemIndex[size_t(slot)] = index;
    s().refreshSlot(slot);
  }
  void put(const Slot& e) { put(e.slot, e.name, e.count, e.index); }
  // The names stone0, stone1 and so on differ from each other and from "wood", so added wood finds
  // neither a stack to join nor an empty slot. They can share index 6 because the name is what
  // tells the kinds apart here.
  void fillAllWithOtherKinds() {
    for (int i = 0; i < game::Inventory::kSlots; ++i) put(i, "stone" + std::to_string(i), 1, 6);
  }
  GameObject& button(int slot) { return *g.world().inventoryShortButtons[size_t(slot)].get(); }
  // Relies on the button's child order: child 0 carries the picture, child 1 the count.
  engine::SpritePtr picture(int slot) { return button(slot).child(0)->get<engine::Image>()->sprite; }
  std::string countText(int slot) { return button(slot).child(1)->get<engine::Text>()->text; }
  engine::SpritePtr itemSprite(int index) {
    return g.world().items[size_t(index)]->get<engine::SpriteRenderer>()->sprite;
  }
  int pickUpSounds() { return g.plays(12); }
  // An empty slot is expected to show the blank sprite and no text, not "0". The index is compared
  // even then, because a slot never used has 0 and one that was emptied by use has -1.
  void expectSlot(int slot, std::optional<std::string> name, int count, int index) {
    SCOPED_TRACE(testing::Message() << "slot " << slot);
    EXPECT_EQ(inv().itemName[size_t(slot)], name);
    EXPECT_EQ(inv().itemValue[size_t(slot)], count);
    EXPECT_EQ(inv().itemIndex[size_t(slot)], index);
    if (name) {
      EXPECT_EQ(picture(slot), itemSprite(index));
      EXPECT_EQ(countText(slot), std::to_string(count));
    } else {
      EXPECT_EQ(picture(slot), g.world().blankTrans);
      EXPECT_EQ(countText(slot), "");
    }
  }
};

}  // namespace

TEST(Inventory, AddingStacksOnTheFirstSameNameOrTakesTheFirstEmptySlot) {
  // Crafted leaves out the third argument, so the default of inputItemInInventory is tested apart
  // from an explicit false.
  enum class Call { PickUp, PickUpQuiet, Crafted };
  struct Case {
    const char* what;
    std::vector<Slot> before;
    bool full;
    Call call;
    bool soundOn;
    int expectSlot;  // -1: nothing changes
    int expectCount;
    bool expectSound;
  };
  // In the first case wood lies in slot 2 (4) and slot 5 (1); one more makes slot 2 hold 5. At
  // INT_MAX the count stays put instead of wrapping round, yet the pick-up sound is still
  // expected.
  const Case cases[] = {
      {"joins the lower of two wood stacks", {{2, "wood", 4, 3}, {5, "wood", 1, 3}}, false, Call::PickUp, true, 2, 5, true},
      {"new kind after four full slots", {{0, "stone", 1, 6}, {1, "sand", 2, 14}, {2, "glass", 3, 48}, {3, "ice", 1, 47}},
       false, Call::PickUp, true, 4, 1, true},
      {"a long-inventory stack counts too", {{12, "wood", 7, 3}}, false, Call::PickUp, true, 12, 8, true},
      {"a stack at the largest count stays there", {{0, "wood", INT_MAX, 3}}, false, Call::PickUp, true, 0,
       INT_MAX, true},
      {"full inventory of other kinds", {}, true, Call::PickUp, true, -1, 0, false},
      {"crafted results are silent", {}, false, Call::Crafted, true, 0, 1, false},
      {"pick-up asked to be quiet", {}, false, Call::PickUpQuiet, true, 0, 1, false},
      {"sound switched off", {}, false, Call::PickUp, false, 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The callback puts the sound setting into the store as part of building the world, before its
    // first frame.
    GameWorld g(1, [&](engine::Store& st) { st.setInt("sound", c.soundOn ? 1 : 0); });
    g.frame();
    Bag b{g};
    // Filling comes before the case's own slots, which would otherwise be overwritten.
    if (c.full) b.fillAllWithOtherKinds();
    for (const Slot& e : c.before) b.put(e);
    // A copy, not a reference, so that it keeps the state from before the call.
    const game::Inventory before = b.inv();
    if (c.call == Call::Crafted)
      b.s().inputItemInInventory("wood", 3);
    else
      b.s().inputItemInInventory("wood", 3, c.call == Call::PickUp);
    // With no room the item must leave no trace in any slot, so whole arrays are compared, not one
    // position.
    if (c.expectSlot < 0) {
      EXPECT_EQ(b.inv().itemName, before.itemName);
      EXPECT_EQ(b.inv().itemValue, before.itemValue);
      EXPECT_EQ(b.inv().itemIndex, before.itemIndex);
    } else {
      b.expectSlot(c.expectSlot, "wood", c.expectCount, 3);
    }
    EXPECT_EQ(b.pickUpSounds(), c.expectSound ? 1 : 0);
  }
}

// Stacks have no limit: one item at a time, a stack grows on past 64 and
// 100 in its own slot, and a save and restore keep the count.
TEST(Inventory, AStackGrowsPastAHundredInOneSlotAndIsRestoredWhole) {
  GameWorld g(1);
  g.frame();
  Bag b{g};
  // One call adds one item, so 150 calls give 150. The stone loop leaves out the sound argument
  // and must stack just the same.
  for (int i = 0; i < 150; ++i) b.s().inputItemInInventory("wood", 3, true);
  for (int i = 0; i < 250; ++i) b.s().inputItemInInventory("stone", 6);
  b.expectSlot(0, "wood", 150, 3);
  b.expectSlot(1, "stone", 250, 6);
  b.expectSlot(2, std::nullopt, 0, 0);
  // The save has to come before the reload, since the counts checked afterwards are the ones it
  // stored.
  g.world().encodeData();
  g.engine().loadSceneNow("Staza1");
  g.frame();
  Bag restored{g};
  restored.expectSlot(0, "wood", 150, 3);
  restored.expectSlot(1, "stone", 250, 6);
}

TEST(Inventory, UsingTheLastOfTheSelectedSlotLeavesItEmptyWithIndexMinusOne) {
  GameWorld g(1);
  g.frame();
  Bag b{g};
  b.put({3, "apple", 2, 4});
  // Without arguments minusItemInInventory works on the selected slot, so the selection must be
  // set first.
  g.world().globalItemSelected = 3;
  b.s().minusItemInInventory();
  b.expectSlot(3, "apple", 1, 4);
  b.s().minusItemInInventory();
  // 2 goes to 1 and then to nothing: the name is cleared along with the count, and the index
  // becomes -1.
  b.expectSlot(3, std::nullopt, 0, -1);
  // Never meant for an empty slot, but it stays empty if it happens.
  b.s().minusItemInInventory();
  b.expectSlot(3, std::nullopt, 0, -1);
}

TEST(Inventory, TakingByNameWalksTheStacksInSlotOrder) {
  struct Case {
    const char* what;
    std::vector<Slot> before;
    int take;
    std::vector<Slot> after;  // name "" means empty with index -1
  };
  // Taking 3 from stacks of 2 and 4 empties slot 2, and the remaining 1 comes out of slot 4,
  // leaving 3. Asking for 9 when there are 3 takes those 3 and leaves the stone in between alone.
  const Case cases[] = {
      {"3 from stacks of 2 and 4", {{2, "wood", 2, 3}, {4, "wood", 4, 3}}, 3, {{2, "", 0, -1}, {4, "wood", 3, 3}}},
      {"5 from a single 5", {{0, "wood", 5, 3}}, 5, {{0, "", 0, -1}}},
      {"more than there is", {{1, "wood", 1, 3}, {6, "wood", 2, 3}, {3, "stone", 4, 6}}, 9,
       {{1, "", 0, -1}, {6, "", 0, -1}, {3, "stone", 4, 6}}},
      {"other names untouched", {{0, "stone", 3, 6}, {1, "wood", 6, 3}}, 2, {{0, "stone", 3, 6}, {1, "wood", 4, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameWorld g(1);
    g.frame();
    Bag b{g};
    for (const Slot& e : c.before) b.put(e);
    b.s().minusItemInInventory("wood", c.take);
    for (const Slot& e : c.after)
      b.expectSlot(e.slot, *e.name ? std::optional<std::string>(e.name) : std::nullopt, e.count, e.index);
  }
}

TEST(Inventory, ADroppedItemLandingOnThePlayerIsPickedUp) {
  GameWorld g(1);
  g.frames(30);
  Bag b{g};
  const engine::Vec3 p = b.s().gameObject().position();
  // Created two units above the player, so that it has to fall onto them to be collected.
  g.world().createItem(game::kinds::torch, {p.x, p.y + 2, 0});
  g.seconds(1);
  // The object must be gone from the scene as well as counted in the slot, or the torch would
  // exist twice.
  EXPECT_EQ(g.count("torchItem(Clone)"), 0);
  b.expectSlot(0, "torch", 1, game::kinds::torch);
  EXPECT_EQ(b.pickUpSounds(), 1);
}

TEST(Inventory, ClickOrNumberKeySelectsABarSlotAndMovesTheFrame) {
  GameWorld g(1);
  g.frame();
  game::display& d = g.world();
  auto frameOffset = [&] { return d.invSelect->get<engine::RectTransform>()->offset; };
  auto offsetOf = [&](int slot) { return d.inventoryShortButtons[size_t(slot)]->get<engine::RectTransform>()->offset; };
  // Button names and keys count from 1, slots from 0: invButton3 selects slot 2 and Slot7 selects
  // slot 6.
  ASSERT_TRUE(g.press("invButton3"));
  EXPECT_EQ(d.globalItemSelected, 2);
  EXPECT_EQ(frameOffset(), offsetOf(2));
  g.frame([&] { g.input().setButton(engine::VirtualButton::Slot7, true); });
  EXPECT_EQ(d.globalItemSelected, 6);
  EXPECT_EQ(frameOffset(), offsetOf(6));
  // The key is let go before the next press, so a held key cannot compete with the button.
  g.frame([&] { g.input().setButton(engine::VirtualButton::Slot7, false); });
  ASSERT_TRUE(g.press("invButton1"));
  EXPECT_EQ(d.globalItemSelected, 0);
  EXPECT_EQ(frameOffset(), offsetOf(0));
}

TEST(Inventory, SelectingFoodShowsTheEatButtonAnythingElseHidesIt) {
  GameWorld g(1);
  g.frame();
  game::display& d = g.world();
  auto& inv = g.player()->inventory;
  // Written without a refresh: the eat button is judged by the selected item, and the slot
  // pictures are not looked at here.
  inv.itemName[1] = "chickenEat";
  inv.itemValue[1] = 1;
  inv.itemName[2] = "wood";
  inv.itemValue[2] = 3;
  engine::GameObject* eat = d.uiButtons[0].get();
  // A second button is watched to show that selecting wood hides the eat button alone, not the
  // whole group.
  engine::GameObject* other = d.uiButtons[1].get();
  ASSERT_TRUE(g.press("invButton2"));
  EXPECT_TRUE(eat->activeSelf());
  ASSERT_TRUE(g.press("invButton3"));
  EXPECT_FALSE(eat->activeSelf());
  EXPECT_TRUE(other->activeSelf());
  ASSERT_TRUE(g.press("invButton4"));  // an empty slot is not food either
  EXPECT_FALSE(eat->activeSelf());
}

TEST(Inventory, EverySlotButtonKnowsItsSlot) {
  GameWorld g(1);
  g.frame();
  auto& buttons = g.world().inventoryShortButtons;
  // The literal 21 makes a change in the number of slots fail here, before the loop indexes past
  // the end.
  ASSERT_EQ(buttons.size(), 21u);
  for (int i = 0; i < 21; ++i) {
    auto* ui = buttons[size_t(i)]->get<game::inventoryUI>();
    ASSERT_NE(ui, nullptr) << i;
    EXPECT_EQ(ui->invNumber, i);
  }
}

TEST(Chest, ResetEmptiesAndBreakingDropsEveryItemWhereTheChestStood) {
  GameWorld g(1);
  g.frame();
  GameObject* box = g.world().createBlock(game::kinds::chest, {game::cellCoord(3), game::cellCoord(1), 0});
  ASSERT_NE(box, nullptr);
  auto* c = box->get<game::chest>();
  ASSERT_NE(c, nullptr);
  // The filled slots 1 and 9 have empty ones around them, so the drop has to pass over gaps.
  c->itemName[1] = "torch";
  c->itemValue[1] = 2;
  c->itemIndex[1] = game::kinds::torch;
  c->itemName[9] = "bread";
  c->itemValue[9] = 1;
  c->itemIndex[9] = game::kinds::bread;
  c->OnDestroyDropItems();
  // A stack of 2 becomes two separate objects, not one object with a count.
  EXPECT_EQ(g.count("torchItem(Clone)"), 2);
  EXPECT_EQ(g.count("breadItem(Clone)"), 1);
  for (auto* drop : g.named("torchItem(Clone)")) {
    EXPECT_FLOAT_EQ(drop->position().x, game::cellCoord(3));
    EXPECT_FLOAT_EQ(drop->position().y, game::cellCoord(1));
  }
  for (int i = 0; i < game::chest::kSlots; ++i) {
    EXPECT_FALSE(c->itemName[size_t(i)]) << i;
    EXPECT_EQ(c->itemValue[size_t(i)], 0) << i;
  }
  // Filled again because the drop has already emptied the chest, and resetItems needs something to
  // clear.
  c->itemName[0] = "wood";
  c->itemValue[0] = 5;
  c->itemIndex[0] = 3;
  c->resetItems();
  for (int i = 0; i < game::chest::kSlots; ++i) {
    EXPECT_FALSE(c->itemName[size_t(i)]);
    EXPECT_EQ(c->itemValue[size_t(i)], 0);
    // A reset chest slot gets index 0, unlike a player's slot emptied by use, which gets -1.
    EXPECT_EQ(c->itemIndex[size_t(i)], 0);
  }
}
