// The item action buttons: eating, the attack swing, throwing eggs, and the
// keys and pad buttons that press them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/ScriptWorld.h"
#include "inventory/Food.h"
#include "inventory/buttonUI.h"
#include "nature/egg.h"
#include "platform/Animator.h"
#include "platform/Physics.h"
#include "support/GameFixture.h"
#include "support/Slots.h"
#include "world/Catalogue.h"
#include "world/LevelLayouts.h"
#include "world/SavedState.h"

using engine::GameObject;
using engine::VirtualButton;
using testsupport::GameWorld;
using testsupport::Stack;

namespace {

// Builds a fresh world for one case, so health, slots, sound counts and the trigger log never
// carry over from the case before. A Stack reads slot, item name, count, item index, with slots
// counted from 0.
struct Hands {
  GameWorld g{1, GameWorld::withSound(true)};

  explicit Hands(const std::vector<Stack>& carried = {}) {
    // The frames run before the items are given. The jump case further down depends on them:
    // Jump() returns at once until a ground contact has set colGround, and that takes physics
    // steps.
    g.frames(40);
    testsupport::give(player(), carried);
  }
  game::stick& player() { return *g.player(); }
  bool shown(const char* name) { return g.scene().find(name) != nullptr; }
  // Slots count from 0 but the button names from 1, so select(2) presses "invButton3".
  void select(int slot) { ASSERT_TRUE(g.press("invButton" + std::to_string(slot + 1))); }
  // Counts over the whole log since the world was made. A second swing therefore reads 2, not 1.
  int triggers(const std::string& name) {
    const auto& log = player().anim->triggerLog();
    return int(std::count(log.begin(), log.end(), name));
  }
  GameObject* sword() { return player().gameObject().findChild("sword"); }
};

}  // namespace

TEST(ActionButtons, EatingRestoresTheFoodsHealthUpToOneHundredAndUsesOne) {
  struct Case {
    const char* food;
    int index;
    float before, after;
  };
  // An apple is worth 10, as 50 to 60 shows, so from 95 it would reach 105 and the limit holds it
  // at 100. The pigEat row starts at full health: nothing is gained, yet one is still used up and
  // the sound still plays.
  const Case cases[] = {{"apple", 4, 95, 100},    {"apple", 4, 50, 60},  {"appleGolden", 5, 50, 70},
                        {"egg", 15, 50, 65},       {"carrot", 18, 50, 70}, {"bread", 20, 50, 70},
                        {"chickenEat", 26, 50, 80}, {"cake", 39, 40, 90},   {"pigEat", 45, 100, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.food << " at " << c.before);
    // The food sits in slot 2, not in slot 0 which is selected at the start, so eating has to
    // follow the selection. Two are carried so that one is left to count.
    Hands h({{2, c.food, 2, c.index}});
    h.player().health = c.before;
    h.select(2);
    ASSERT_TRUE(h.g.press("eatButton"));
    EXPECT_FLOAT_EQ(h.player().health, c.after);
    testsupport::expectSlots(h.player().inventory, {{2, c.food, 1, c.index}}, "player");
    EXPECT_EQ(h.g.plays(4), 1);
  }
}

// The eat button follows the selected slot: eating the last cake takes it away.
TEST(ActionButtons, TheLastCakeEmptiesTheSlotAndTheEatButtonGoesWithIt) {
  Hands h({{0, "cake", 1, 39}});
  h.player().health = 10;
  h.select(0);
  ASSERT_TRUE(h.g.press("eatButton"));
  // A used-up slot is reset as a whole: empty name, count 0 and index -1, not just a count of 0.
  testsupport::expectSlots(h.player().inventory, {{0, "", 0, -1}}, "player");
  testsupport::expectButtonsShow(h.g.world(), h.player().inventory, h.g.world().inventoryShortButtons);
  EXPECT_FLOAT_EQ(h.player().health, 60);
  EXPECT_EQ(h.g.plays(4), 1);
  EXPECT_FALSE(h.shown("eatButton"));
  EXPECT_TRUE(h.shown("attackButton"));
}

// Whatever puts food into the selected slot shows the eat button at once,
// without choosing the slot again.
TEST(ActionButtons, TheEatButtonFollowsEveryChangeOfTheSelectedSlot) {
  struct Case {
    const char* what;
    std::function<void(Hands&)> change;
  };
  const Case cases[] = {
      {"a cake picked up",
       [](Hands& h) {
         // The item appears on top of the player, but the pick-up happens in onCollisionEnter.
         // Physics steps must run before the slot can hold it.
         h.g.world().createItem(39, h.player().gameObject().position());
         h.g.frames(20);
       }},
      {"an egg picked up",
       [](Hands& h) {
         h.g.world().createItem(15, h.player().gameObject().position());
         h.g.frames(20);
       }},
      {"a script's give", [](Hands&) { EXPECT_EQ(game::giveItems(39, 2), ""); }},
      {"bread crafted",
       [](Hands& h) {
         h.g.world().createBlock(game::kinds::craftingTable, {game::cellCoord(1), game::cellCoord(1), 0});
         // The ingredients go into slot 3, which leaves the selected slot 0 free for the finished
         // bread.
         testsupport::give(h.player(), {{3, "psenica", 3, 19}});
         ASSERT_TRUE(h.g.press("inventoryButton"));
         ASSERT_TRUE(h.g.press("invBut6"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Wood takes slot 1 and slot 0 stays empty and selected, so food that arrives lands in the
    // selected slot. The check on itemName[0] below guards this; without it a hidden button could
    // merely mean the food went elsewhere.
    Hands h({{1, "wood", 2, 3}});
    h.select(0);
    ASSERT_FALSE(h.shown("eatButton"));
    c.change(h);
    EXPECT_NE(game::foodNamed(h.player().inventory.itemName[0]), nullptr) << "the food went into the selected slot";
    EXPECT_TRUE(h.shown("eatButton"));
  }
}

TEST(ActionButtons, ARestoredFoodInTheFirstSlotShowsTheEatButtonFromTheStart) {
  // One entry per slot, joined by "/", each reading name|count|index: three apples with index 4.
  // Empty slots are written "null|0|0", and the loop fills the string up to kSlots entries.
  std::string saved = "apple|3|4";
  for (int i = 1; i < game::Inventory::kSlots; ++i) saved += "/null|0|0";
  GameWorld g(1, [&](engine::Store& st) {
    st.setString(game::keys::saveInventory, saved);
    st.setFloat(game::keys::playerHealth, 50);
  });
  g.frames(2);
  EXPECT_EQ(g.world().globalItemSelected, 0);
  EXPECT_NE(g.scene().find("eatButton"), nullptr);
}

TEST(ActionButtons, OneSwingPerPressWithTheSwordOnlyWhenASwordIsSelected) {
  struct Case {
    const char* what;
    std::vector<Stack> carried;
    const char* trigger;
    bool swordShown;
  };
  const Case cases[] = {
      {"stone sword", {{0, "stoneSword", 1, 29}}, "stickAttackSword1", true},
      {"empty slot", {}, "stickAttackHand1", false},
      {"wood", {{0, "wood", 3, 3}}, "stickAttackHand1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Hands h(c.carried);
    ASSERT_TRUE(h.g.press("attackButton"));
    EXPECT_TRUE(h.player().attack);
    EXPECT_EQ(h.sword()->activeSelf(), c.swordShown);
    ASSERT_TRUE(h.g.press("attackButton"));  // during the swing: no second one
    EXPECT_EQ(h.triggers(c.trigger), 1);
    // The sum over both triggers also catches a second press that started the other kind of swing.
    EXPECT_EQ(h.triggers("stickAttackSword1") + h.triggers("stickAttackHand1"), 1);
    ASSERT_TRUE(h.g.runUntil([&] { return !h.player().attack; }, 40));  // "attackEnd"
    // The swing's end clears `attack`; one more frame gives the look's late pass a chance to put
    // the sword away.
    h.g.frame();
    EXPECT_FALSE(h.sword()->activeSelf());
    ASSERT_TRUE(h.g.press("attackButton"));
    EXPECT_EQ(h.triggers(c.trigger), 2);
  }
}

// startRun() and Jump() each clear `attack` themselves, without waiting for "attackEnd".
TEST(ActionButtons, ARunOrAJumpEndsTheSwing) {
  for (bool jump : {false, true}) {
    SCOPED_TRACE(jump ? "jump" : "run");
    Hands h;
    ASSERT_TRUE(h.g.press("attackButton"));
    ASSERT_TRUE(h.player().attack);
    if (jump) {
      ASSERT_TRUE(h.g.press("jumpButton"));
    } else {
      // Full right is past the 0.4 threshold and mostly sideways, so the next update() starts a
      // run.
      h.g.joy(1, 0);
      h.g.frame();
    }
    EXPECT_FALSE(h.player().attack);
  }
}

TEST(ActionButtons, AThrownEggFliesFromOneUnitAheadOnTheFacingSide) {
  for (float side : {1.f, -1.f}) {
    SCOPED_TRACE(side > 0 ? "facing right" : "facing left");
    Hands h({{0, "egg", 2, 15}});
    if (side < 0) {
      // Running left turns the x scale negative, and letting go does not turn it back. The 20
      // frames at rest let the player stop, so that `at` is still where the player stands at the
      // throw.
      h.g.joy(-1, 0);
      h.g.frames(2);
      h.g.joy(0, 0);
      h.g.frames(20);
    }
    ASSERT_EQ(h.player().gameObject().localScale().x > 0, side > 0);
    const engine::Vec3 at = h.player().gameObject().position();
    // Each throw is seen in the frame of the press, before physics moves it.
    h.g.frame([&] { h.g.input().setButton(VirtualButton::Throw, true); });
    h.g.frame([&] { h.g.input().setButton(VirtualButton::Throw, false); });
    ASSERT_EQ(h.g.count("eggItem(Clone)"), 1);
    GameObject* egg = h.g.named("eggItem(Clone)")[0];
    // Two steps of 0.02 s at 5 u/s move the egg 0.2, which fits inside the 0.25 allowed.
    EXPECT_NEAR(egg->position().x, at.x + side, 0.25f);  // at most two 0.02 s steps at 5 u/s
    EXPECT_FLOAT_EQ(egg->get<engine::Rigidbody>()->velocity().x, 5 * side);
    EXPECT_TRUE(egg->get<game::egg>()->razbijanje);
    testsupport::expectSlots(h.player().inventory, {{0, "egg", 1, 15}}, "player");
    // Kept as a handle because the egg may be destroyed during the next press, which would leave
    // the raw pointer dangling.
    const engine::ObjectRef first = egg->ref();
    ASSERT_TRUE(h.g.press("throwButton"));
    // The first egg may already have broken on the floor; the second is a new one.
    const auto eggs = h.g.named("eggItem(Clone)");
    ASSERT_FALSE(eggs.empty());
    EXPECT_NE(eggs.back(), first.get());
    testsupport::expectSlots(h.player().inventory, {{0, "", 0, -1}}, "player");
  }
}

TEST(ActionButtons, AFreshThrowStartsAtMinusTenGoingDown) {
  Hands h({{0, "egg", 1, 15}});
  game::buttonUI* throwing = h.g.scene().find("throwButton")->get<game::buttonUI>();
  const engine::Vec3 at = h.player().gameObject().position();
  // Calls the handler directly and runs no frame afterwards, so neither gravity nor movement has
  // touched the egg and its start values can be compared exactly.
  throwing->onClickThrow();
  GameObject* egg = h.g.named("eggItem(Clone)")[0];
  EXPECT_FLOAT_EQ(egg->position().x, at.x + 1);
  EXPECT_FLOAT_EQ(egg->position().y, at.y);
  EXPECT_EQ(egg->get<engine::Rigidbody>()->velocity(), (engine::Vec2{5, -10}));
}

TEST(ActionButtons, ThrowingAnythingButAnEggDoesNothing) {
  Hands h({{0, "apple", 3, 4}});
  ASSERT_TRUE(h.g.press("throwButton"));
  EXPECT_EQ(h.g.count("eggItem(Clone)"), 0);
  EXPECT_EQ(h.g.count("appleItem(Clone)"), 0);
  testsupport::expectSlots(h.player().inventory, {{0, "apple", 3, 4}}, "player");
}

TEST(ActionButtons, KeysAndPadButtonsPressTheShownButtonsOnly) {
  Hands h({{0, "wood", 1, 3}, {1, "apple", 2, 4}});
  h.player().health = 50;
  h.g.tapButton(VirtualButton::Eat);  // wood selected: the eat button is hidden
  EXPECT_FLOAT_EQ(h.player().health, 50);
  h.g.tapButton(VirtualButton::Attack);
  EXPECT_TRUE(h.player().attack);
  // Slot2 is the second button and so selects slot 1, the apples. Eating then works: 50 + 10 gives
  // 60 and one apple is left.
  h.g.frame([&] { h.g.input().setButton(VirtualButton::Slot2, true); });
  h.g.frame([&] { h.g.input().setButton(VirtualButton::Slot2, false); });
  h.g.tapButton(VirtualButton::Eat);
  EXPECT_FLOAT_EQ(h.player().health, 60);
  testsupport::expectSlots(h.player().inventory, {{1, "apple", 1, 4}}, "player");
}
