// The saved inventory text, and saving and restoring inventory and health
// through the real store and a fresh load of the level scene.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/Render.h"
#include "platform/Ui.h"
#include "support/GameFixture.h"
#include "support/Slots.h"
#include "support/WalCommits.h"
#include "world/SavedState.h"

using game::Inventory;
using testsupport::GameWorld;

namespace {

// The slash comes before each entry, so the result is joined onto a first entry the caller writes:
// one entry plus repeatEmpty(20) makes the 21 of a full text. With n at 0 it adds nothing.
std::string repeatEmpty(int n, const std::string& entry = "null|0|0") {
  std::string out;
  for (int i = 0; i < n; ++i) out += "/" + entry;
  return out;
}

// One entry plus twenty. It is also what a default Inventory encodes to, so tests compare against
// it to show that nothing was restored.
const std::string kEmptyInventory = "null|0|0" + repeatEmpty(20);

// Takes the inventory by value and returns the changed copy, so calls nest to fill several slots.
// The slot is not range-checked: it must lie in 0 to 20.
Inventory withSlot(Inventory inv, int slot, const char* name, int count, int index) {
  inv.itemName[size_t(slot)] = std::string(name);
  inv.itemValue[size_t(slot)] = count;
  inv.itemIndex[size_t(slot)] = index;
  return inv;
}

// Unlike a fresh slot, whose index is 0, a slot emptied by use carries index -1. The encoder
// writes that difference out as "null|0|-1".
Inventory usedUp(Inventory inv, int slot) {
  inv.itemName[size_t(slot)].reset();
  inv.itemValue[size_t(slot)] = 0;
  inv.itemIndex[size_t(slot)] = -1;
  return inv;
}

// The load puts a new player in the scene, so a reference taken from g.player() beforehand must
// not be used afterwards; fetch it again.
void reloadLevelScene(GameWorld& g) {
  g.engine().loadSceneNow("Staza1");
  g.frame();
}

}  // namespace

// Checks each case in both directions. Names must match in every slot, but counts and indexes only
// in named ones, because decoding does not bring back the -1 of a used-up slot.
TEST(SavedState, EncodesTwentyOneEntriesJoinedBySlashes) {
  struct Case {
    const char* what;
    Inventory inv;
    std::string text;
  };
  // Each text must come to 21 entries. In the last case three written entries and six empties
  // cover slots 0 to 8, the second wood stack is slot 9, and eleven empties fill slots 10 to 20.
  const Case cases[] = {
      {"nothing", Inventory{}, kEmptyInventory},
      {"one wood", withSlot({}, 0, "wood", 1, 3), "wood|1|3" + repeatEmpty(20)},
      {"a used-up slot", usedUp({}, 0), "null|0|-1" + repeatEmpty(20)},
      {"first and last", withSlot(withSlot({}, 0, "apple", 12, 4), 20, "stoneSword", 1, 29),
       "apple|12|4" + repeatEmpty(19) + "/stoneSword|1|29"},
      {"a second stack of a name", withSlot(withSlot({}, 2, "wood", 5, 3), 9, "wood", 64, 3),
       "null|0|0/null|0|0/wood|5|3" + repeatEmpty(6) + "/wood|64|3" + repeatEmpty(11)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(game::encodeInventory(c.inv), c.text);
    auto back = game::decodeInventory(c.text);
    // Stops the test here when decoding fails, since the lines below dereference the result.
    ASSERT_TRUE(back);
    for (int i = 0; i < Inventory::kSlots; ++i) {
      EXPECT_EQ(back->itemName[size_t(i)], c.inv.itemName[size_t(i)]) << i;
      if (!c.inv.itemName[size_t(i)]) continue;  // nameless slots come back as fresh ones
      EXPECT_EQ(back->itemValue[size_t(i)], c.inv.itemValue[size_t(i)]) << i;
      EXPECT_EQ(back->itemIndex[size_t(i)], c.inv.itemIndex[size_t(i)]) << i;
    }
  }
}

// The -1 in the text is accepted but comes back as 0, so decoding and encoding again turns
// "null|0|-1" into "null|0|0".
TEST(SavedState, DecodesANamelessSlotAsAFreshOne) {
  auto inv = game::decodeInventory("null|0|-1" + repeatEmpty(20));
  ASSERT_TRUE(inv);
  EXPECT_FALSE(inv->itemName[0]);
  EXPECT_EQ(inv->itemValue[0], 0);
  EXPECT_EQ(inv->itemIndex[0], 0);
}

// Most cases spoil one entry and keep the count at 21, so the refusal comes from that entry alone.
// decodeInventory gives up the whole text for one bad slot; loading a level is more lenient and
// drops only that slot.
TEST(SavedState, RefusesEveryShapeTheGameNeverWrites) {
  const std::string rest = repeatEmpty(20);
  const std::string cases[] = {
      "",
      "null|0|0" + repeatEmpty(19),             // 20 entries
      "null|0|0" + repeatEmpty(21),             // 22 entries
      kEmptyInventory + "/",                    // trailing slash
      "wood|1" + rest,                          // two fields
      "wood|1|3|0" + rest,                      // four fields
      "|1|3" + rest,                            // empty name
      "wood||3" + rest,                         // empty count
      "wood|1|" + rest,                         // empty index
      "wood|+1|3" + rest,                       // sign that is not '-'
      "wood| 1|3" + rest,                       // space
      "wood|1 |3" + rest,                       // trailing space
      "wood|1.0|3" + rest,                      // not an integer
      "wood|0x1|3" + rest,                      // not decimal
      "wood|-|3" + rest,                        // a lone minus
      "wood|--1|3" + rest,                      // two minus signs
      "wood|-1|3" + rest,                       // negative count
      "wood|1|61" + rest,                       // index past the catalogue
      "wood|1|-2" + rest,                       // index below an emptied slot
      "wood|99999999999|3" + rest,              // count beyond an int
      "null|x|0" + rest,                        // a nameless entry is checked too
      "null|0|0" + repeatEmpty(19) + "/null|0", // last entry short
      "wood|0|-1" + rest,                       // a name on a used-up slot
      "wood|1|4" + rest,                        // the name of another index
      "apple|1|11" + rest,                      // an index that is never an item
      "lucky|1|27" + rest,                      // a block's name, not an item's
      "Wood|1|3" + rest,                        // names are exact
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(game::decodeInventory(text));
  }
  // Index 60 is the highest taken, as 61 is refused above. This also shows that the refusals are
  // not caused by the twenty empty entries that follow.
  EXPECT_TRUE(game::decodeInventory("vunaCyan|007|60" + rest));  // leading zeros: still the written number
}

// A count that fits an int is lowered to 100000 instead of being refused. One beyond an int, such
// as 99999999999, makes the whole text unreadable.
TEST(SavedState, AStoredCountAboveAStacksCapReadsAsTheCap) {
  struct Case {
    const char* count;
    int restored;
  };
  // One below the cap, the cap itself, one above it, and the largest int.
  const Case cases[] = {{"99999", 99999}, {"100000", 100000}, {"100001", 100000}, {"2147483647", 100000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    auto inv = game::decodeInventory(std::string("wood|") + c.count + "|3" + repeatEmpty(20));
    ASSERT_TRUE(inv);
    EXPECT_EQ(inv->itemValue[0], c.restored);
  }
}

TEST(SavedState, RefusesATextLongerThanAnyTheGameWrites) {
  // The longest the game writes: every slot full of its longest name, the largest count.
  std::string longest = "craftingTable|2147483647|10";
  for (int i = 1; i < Inventory::kSlots; ++i) longest += "/craftingTable|2147483647|10";
  // Guards the other side of the limit: 21 entries of 27 characters and 20 slashes make 587
  // characters, and a text of that length must still be read.
  ASSERT_TRUE(game::decodeInventory(longest));
  // A shape the parser takes, only padded: it is refused by its length alone.
  const std::string padded = "wood|" + std::string(longest.size(), '0') + "1|3" + repeatEmpty(20);
  // The count is 587 zeros and a 1, which is a valid way to write 1, and there are 21 entries. At
  // 775 characters only the length is wrong.
  EXPECT_FALSE(game::decodeInventory(padded));
  EXPECT_FALSE(game::decodeInventory(std::string(50 << 20, '/')));
}

TEST(SavedState, SaveThenReloadRestoresInventoryHealthAndButtons) {
  GameWorld g(1);
  g.frame();
  game::stick& s = *g.player();
  s.inputItemInInventory("wood", 3);
  s.inputItemInInventory("wood", 3);
  s.inputItemInInventory("apple", 4);
  s.inputItemInInventory("torch", 9);
  // Selects the slot that the next call takes from. The two woods share slot 0, so the single
  // apple is in slot 1 and its count drops to zero.
  g.world().globalItemSelected = 1;
  s.minusItemInInventory();  // the apple slot is used up: index -1
  s.health = 42.5f;
  g.world().encodeData();
  const std::string saved = g.store().getString("saveInventory1");
  EXPECT_EQ(saved, "wood|2|3/null|0|-1/torch|1|9" + repeatEmpty(18));
  EXPECT_FLOAT_EQ(g.store().getFloat("playerHealth1"), 42.5f);

  // A second save replaces the first.
  s.inputItemInInventory("torch", 9);
  g.world().encodeData();
  EXPECT_EQ(g.store().getString("saveInventory1"), "wood|2|3/null|0|-1/torch|2|9" + repeatEmpty(18));

  reloadLevelScene(g);
  game::stick& fresh = *g.player();
  EXPECT_FLOAT_EQ(fresh.health, 42.5f);
  // The bar's scale is health over 100, so 42.5 gives 0.425. It shows that the restored health
  // reached the bar as well as the field.
  EXPECT_FLOAT_EQ(fresh.healthBar->localScale().x, 0.425f);
  // Slot 1 was saved with index -1 and comes back with 0, so this text differs from the stored one
  // in that entry.
  EXPECT_EQ(game::encodeInventory(fresh.inventory), "wood|2|3/null|0|0/torch|2|9" + repeatEmpty(18));
  game::display& d = g.world();
  // On a slot's button, child 0 holds the picture and child 1 the count. An empty slot shows the
  // blank sprite and no text, not "0".
  auto picture = [&](int i) { return d.inventoryShortButtons[size_t(i)]->child(0)->get<engine::Image>()->sprite; };
  auto count = [&](int i) { return d.inventoryShortButtons[size_t(i)]->child(1)->get<engine::Text>()->text; };
  EXPECT_EQ(picture(0), d.items[3]->get<engine::SpriteRenderer>()->sprite);
  EXPECT_EQ(count(0), "2");
  EXPECT_EQ(picture(1), d.blankTrans);
  EXPECT_EQ(count(1), "");
  EXPECT_EQ(picture(2), d.items[9]->get<engine::SpriteRenderer>()->sprite);
  EXPECT_EQ(count(2), "2");
}

TEST(SavedState, WithNothingSavedTheLevelStartsEmptyAtFullHealth) {
  GameWorld g(1);
  g.frame();
  EXPECT_FLOAT_EQ(g.player()->health, 100);
  EXPECT_EQ(game::encodeInventory(g.player()->inventory), kEmptyInventory);
}

// With the wrong number of entries no slot can be trusted to its place, so nothing is restored.
// The health of 13 is valid by itself but is ignored too, and the player starts at 100.
TEST(SavedState, AMalformedValueRestoresNothingAndStaysStored) {
  const std::string bad = "wood|2|3" + repeatEmpty(19);  // one entry short
  GameWorld g(1, [&](engine::Store& st) {
    st.setString("saveInventory1", bad);
    st.setFloat("playerHealth1", 13);
  });
  g.frame();
  game::stick& s = *g.player();
  EXPECT_FLOAT_EQ(s.health, 100);
  EXPECT_FLOAT_EQ(s.healthBar->localScale().x, 1);
  EXPECT_EQ(game::encodeInventory(s.inventory), kEmptyInventory);
  EXPECT_EQ(g.store().getString("saveInventory1"), bad);
  EXPECT_EQ(g.store().getString("saveInventory1.unread"), bad) << "kept where the next save cannot reach it";
  EXPECT_FLOAT_EQ(g.store().getFloat("playerHealth1"), 13);
}

// One bad slot costs that slot only: every other restores, the bad one
// stays empty, and the whole text is kept under a key of our own.
TEST(SavedState, AMalformedSlotIsLeftEmptyTheOthersRestoreAndTheTextIsKept) {
  struct Case {
    const char* what;
    std::string badEntry;
  };
  const Case cases[] = {
      {"name and index disagree", "stepenice|1|21"},
      {"a count that is no number", "torch|x|9"},
      {"an index past the catalogue", "torch|1|99"},
      {"two fields", "torch|1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Slot 0 is wood, slot 1 the bad entry, slot 2 torch, slots 3 to 19 empty and slot 20 apple.
    // Good entries on both sides show that the bad one neither shifts nor ends the reading.
    const std::string saved = "wood|2|3/" + c.badEntry + "/torch|5|9" + repeatEmpty(17) + "/apple|3|4";
    GameWorld g(1, [&](engine::Store& st) {
      st.setString("saveInventory1", saved);
      st.setFloat("playerHealth1", 42);
    });
    g.frame();
    game::stick& s = *g.player();
    // Health is still restored here, unlike when the number of entries is wrong.
    EXPECT_FLOAT_EQ(s.health, 42);
    EXPECT_EQ(game::encodeInventory(s.inventory), "wood|2|3/null|0|0/torch|5|9" + repeatEmpty(17) + "/apple|3|4");
    testsupport::expectButtonsShow(g.world(), s.inventory, g.world().inventoryShortButtons);
    EXPECT_EQ(g.store().getString("saveInventory1.unread"), saved);
    EXPECT_EQ(g.store().getString("saveInventory1"), saved) << "nothing written over until the next save";
  }
  // A text read whole leaves the key of our own alone.
  GameWorld g(1, [&](engine::Store& st) {
    st.setString("saveInventory1", "wood|2|3" + repeatEmpty(20));
    st.setFloat("playerHealth1", 42);
  });
  g.frame();
  EXPECT_FALSE(g.store().hasKey("saveInventory1.unread"));
}

// Inventory and health are restored together or not at all: the inventory text is good in each
// case, yet a bad health leaves the slots empty.
TEST(SavedState, AHealthTheGameCannotHaveRestoresNothing) {
  const std::string saved = "wood|2|3" + repeatEmpty(20);
  struct Case {
    const char* what;
    // A function and not a float, because one case stores the health as a string.
    std::function<void(engine::Store&)> health;
  };
  const Case cases[] = {
      {"huge", [](engine::Store& st) { st.setFloat("playerHealth1", 1e30f); }},
      {"infinite", [](engine::Store& st) { st.setFloat("playerHealth1", INFINITY); }},
      {"not a number", [](engine::Store& st) { st.setFloat("playerHealth1", NAN); }},
      {"negative", [](engine::Store& st) { st.setFloat("playerHealth1", -50); }},
      {"just over full", [](engine::Store& st) { st.setFloat("playerHealth1", 100.01f); }},
      {"a string", [](engine::Store& st) { st.setString("playerHealth1", "50"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameWorld g(1, [&](engine::Store& st) {
      st.setString("saveInventory1", saved);
      c.health(st);
    });
    g.frame();
    EXPECT_FLOAT_EQ(g.player()->health, 100);
    EXPECT_EQ(game::encodeInventory(g.player()->inventory), kEmptyInventory);
    EXPECT_EQ(g.store().getString("saveInventory1"), saved) << "left as it was";
  }
  // Both ends of the range are valid, so a saved health of 0 is restored as 0 and not replaced by
  // 100.
  for (float edge : {0.f, 100.f}) {
    GameWorld g(1, [&](engine::Store& st) {
      st.setString("saveInventory1", saved);
      st.setFloat("playerHealth1", edge);
    });
    g.frame();
    EXPECT_FLOAT_EQ(g.player()->health, edge);
    EXPECT_EQ(game::encodeInventory(g.player()->inventory), saved);
  }
}

// One commit for each change means that a crash cannot leave the inventory stored without its
// health, or delete only one of the two.
TEST(SavedState, ASaveAndItsDeletionOnDeathAreOneCommitEach) {
  GameWorld g(7);
  g.frame();
  g.player()->inputItemInInventory("wood", 3);
  // Counted after the first frame, so that commits made while the level starts do not enter the
  // difference.
  int before = testsupport::walCommits(g.storePath());
  g.world().encodeData();
  EXPECT_EQ(testsupport::walCommits(g.storePath()) - before, 1);
  // Without a stored save, the missing keys after the death would prove nothing.
  ASSERT_TRUE(g.store().hasKey("saveInventory1"));
  before = testsupport::walCommits(g.storePath());
  g.player()->playerDied();
  EXPECT_EQ(testsupport::walCommits(g.storePath()) - before, 1);
  EXPECT_FALSE(g.store().hasKey("saveInventory1"));
  EXPECT_FALSE(g.store().hasKey("playerHealth1"));
  EXPECT_EQ(g.store().getInt("globalLevel"), 6);
}

TEST(SavedState, AutoSaveWritesEveryTenSecondsOnceStarted) {
  GameWorld g(1);
  g.frame();
  // Longer than the ten-second period, so a routine that was already running would have saved by
  // now.
  g.seconds(12);
  EXPECT_FALSE(g.store().hasKey("saveInventory1"));  // nothing starts it by itself
  g.world().startRoutine(g.world().autoSave());
  // Added after the routine has started, so finding it in the save shows that the inventory is
  // read when the save is made.
  g.player()->inputItemInInventory("sand", 14);
  g.seconds(9.9);
  EXPECT_FALSE(g.store().hasKey("saveInventory1"));
  // Now 10.1 seconds after the start, just past the first save. Ten more seconds reach 20.1, just
  // past the second, which must hold both sands.
  g.seconds(0.2);
  EXPECT_EQ(g.store().getString("saveInventory1"), "sand|1|14" + repeatEmpty(20));
  g.player()->inputItemInInventory("sand", 14);
  g.seconds(10);
  EXPECT_EQ(g.store().getString("saveInventory1"), "sand|2|14" + repeatEmpty(20));
}
