// Taps on the world through the real level scene: what breaks, what is
// placed, what is refused, and what drops. Game time is frozen so that every
// position stays exactly where the case puts it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "inventory/chest.h"
#include "nature/carrot.h"
#include "platform/Render.h"
#include "platform/Ui.h"
#include "player/cameraFollow.h"
#include "support/GameFixture.h"
#include "world/Catalogue.h"
#include "world/LevelLayouts.h"
#include "world/sign.h"

using engine::GameObject;
using engine::Vec2;
using game::cellCoord;
using testsupport::GameWorld;
namespace kinds = game::kinds;

namespace {

// Stands for no block where block() takes a kind, and for an empty slot in the outline cases, so a
// table row can leave out either one.
constexpr int kNone = -1;

// The centre of a grid cell in world units: cells are 1.6 apart, so cell(1, 2) is (1.6, 3.2).
Vec2 cell(int col, int row) { return {cellCoord(col), cellCoord(row)}; }

// Broken objects are freed at the end of the frame: ask a handle, never a pointer.
bool exists(const engine::ObjectRef& ref) { return ref.get() != nullptr; }

// Level 1 with the camera held at the origin and the player put where a case wants it.
struct Bench {
  // Each Bench owns a whole game world, so a test that builds one per case starts from an
  // untouched level, inventory and sound record.
  GameWorld g{1};
  Bench() {
    g.frame();  // builds the level
    // With the time scale at zero, frames still run and taps still act, but a block in the air, a
    // fresh drop or the player does not fall between set-up and check.
    g.engine().setTimeScale(0);
    GameObject* cam = g.scene().mainCamera();
    // The camera would otherwise go after the player that putPlayer moves about, and a given world
    // point would land on another screen point from case to case.
    cam->get<game::cameraFollow>()->follow = false;
    cam->setLocalPosition({0, 0, -10});
    putPlayer({0, 2});
  }
  game::display& d() { return g.world(); }
  game::stick& player() { return *g.player(); }
  // Sets the position outright, even in mid-air or inside soil; that holds only because time is
  // frozen. Reach cases rely on it to stand at an exact distance.
  void putPlayer(Vec2 p) { player().gameObject().setPosition({p.x, p.y, 0}); }
  // Creates the block directly instead of by a tap, so it spends no item and needs neither reach
  // nor support. kNone creates nothing and gives nullptr.
  GameObject* block(int kind, Vec2 at) { return kind == kNone ? nullptr : d().createBlock(kind, {at.x, at.y, 0}); }
  // A slot is spread over three parallel arrays, so all three are written together, and the slot
  // becomes the selected one. A null name makes it an empty slot.
  void select(int slot, const char* name, int count, int index) {
    auto& inv = player().inventory;
    inv.itemName[size_t(slot)] = name ? std::optional<std::string>(name) : std::nullopt;
    inv.itemValue[size_t(slot)] = count;
    inv.itemIndex[size_t(slot)] = index;
    d().globalItemSelected = slot;
  }
  int plays(int clip) { return g.plays(clip); }
  // Every item copy in the world, by name.
  std::map<std::string, int> drops() {
    std::map<std::string, int> out;
    // Drops are told from placed blocks by name alone: "stoneItem(Clone)" counts, "stone(Clone)"
    // does not. Kinds that dropped nothing have no entry, so the map compares directly with a
    // case's expected one.
    for (auto* o : g.clones())
      if (o->name().find("Item(Clone)") != std::string::npos) ++out[o->name()];
    return out;
  }
  // A tap on the world; the point must be clear of every UI element, or the
  // world would never see it.
  void tap(Vec2 world) {
    engine::Engine& e = g.engine();
    const Vec2 screen = e.worldToScreen(world);
    // Without this check a case expecting a refusal could pass merely because a button swallowed
    // the tap.
    EXPECT_EQ(e.ui().hitTest(g.scene(), screen, e.screenSize()), nullptr) << "UI over " << world.x << ", " << world.y;
    g.tapWorld(world);
  }
  void clearDrops() {
    for (auto* o : g.clones())
      if (o->name().find("Item(Clone)") != std::string::npos) g.scene().destroy(*o);
    // Destroyed objects are freed at the end of a frame, so one must run before the next round
    // counts drops again.
    g.frame();
  }
};

using Drops = std::map<std::string, int>;

}  // namespace

// The target is cell (1, 2), and the usual player spot (0, 2) is exactly 2.0 from it, so in those
// rows only the item and the block below decide. The last three rows test reach: 4.0 is already
// too far, 3.999 is not.
TEST(Touch, PlacingTheSelectedItemNeedsReachSupportAndAPlaceableKind) {
  struct Case {
    const char* what;
    int below;            // block in the cell under the target (row 1), or none
    const char* name;     // selected slot
    int count, index;
    Vec2 player;
    const char* placed;   // expected object in the target cell, or nullptr
  };
  const Vec2 target = cell(1, 2);
  const Case cases[] = {
      {"wood on air", kNone, "wood", 3, kinds::wood, {0, 2}, "wood(Clone)"},
      {"empty slot", kinds::stone, nullptr, 0, 0, {0, 2}, nullptr},
      {"apple is food", kinds::stone, "apple", 2, kinds::apple, {0, 2}, nullptr},
      {"bread is food", kinds::stone, "bread", 2, kinds::bread, {0, 2}, nullptr},
      {"the sword", kinds::stone, "stoneSword", 1, kinds::stoneSword, {0, 2}, nullptr},
      {"sapling on stone", kinds::stone, "grana", 1, kinds::grana, {0, 2}, nullptr},
      {"sapling on dirt", kinds::dirt, "grana", 1, kinds::grana, {0, 2}, "grana(Clone)"},
      {"carrot on grass", kinds::grass, "carrot", 1, kinds::carrot, {0, 2}, "carrot(Clone)"},
      {"wheat on air", kNone, "psenica", 1, kinds::psenica, {0, 2}, nullptr},
      {"door on stone", kinds::stone, "door", 1, kinds::door, {0, 2}, "door(Clone)"},
      {"door on air", kNone, "door", 1, kinds::door, {0, 2}, nullptr},
      {"door on a ladder", kinds::merdevine, "door", 1, kinds::door, {0, 2}, nullptr},
      {"sign on a chest", kinds::chest, "sign", 1, kinds::sign, {0, 2}, nullptr},
      {"sign on wood", kinds::wood, "sign", 1, kinds::sign, {0, 2}, "sign(Clone)"},
      {"chest", kNone, "chest", 1, kinds::chest, {0, 2}, "chest(Clone)"},
      {"exactly 4.0 away", kNone, "wood", 1, kinds::wood, {target.x, target.y - 4.0f}, nullptr},
      {"just inside reach", kNone, "wood", 1, kinds::wood, {target.x, target.y - 3.999f}, "wood(Clone)"},
      {"far to the side", kNone, "wood", 1, kinds::wood, {target.x - 4.5f, target.y}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bench b;
    // Must come before the clone count below, or the support block itself would look like
    // something the tap had placed.
    b.block(c.below, cell(1, 1));
    b.putPlayer(c.player);
    b.select(2, c.name, c.count, c.index);
    const auto before = b.g.clones().size();
    b.tap(target);
    GameObject* at = nullptr;
    // Compares positions for exact equality: a placed block has to sit on the cell's own
    // coordinates, not merely near them.
    for (auto* o : b.g.clones())
      if (o->position().xy() == target) at = o;
    if (c.placed) {
      ASSERT_NE(at, nullptr);
      EXPECT_EQ(at->name(), c.placed);
      EXPECT_EQ(at->parent(), b.d().blocksFolder.get());
      EXPECT_TRUE(at->activeInHierarchy());
      // Placing costs exactly one item and plays clip 2 once. A refusal, in the other branch, must
      // leave the count, the world and the sound record all unchanged.
      EXPECT_EQ(b.player().inventory.itemValue[2], c.count - 1);
      EXPECT_EQ(b.plays(2), 1);
    } else {
      EXPECT_EQ(at, nullptr);
      EXPECT_EQ(b.g.clones().size(), before);
      EXPECT_EQ(b.player().inventory.itemValue[2], c.count);
      EXPECT_TRUE(b.g.audio().plays().empty());
    }
  }
}

// Spending the last item has to clear the name and set the index to -1, not just bring the count
// to zero; the second tap then shows that the emptied slot places nothing.
TEST(Touch, TheLastItemOfASlotIsPlacedAndTheSlotEmpties) {
  Bench b;
  b.select(0, "stone", 1, kinds::stone);
  b.tap(cell(1, 1));
  EXPECT_NE(b.g.at("stone(Clone)", cell(1, 1)), nullptr);
  EXPECT_FALSE(b.player().inventory.itemName[0]);
  EXPECT_EQ(b.player().inventory.itemIndex[0], -1);
  b.tap(cell(2, 1));  // nothing left to place
  EXPECT_EQ(b.g.at("stone(Clone)", cell(2, 1)), nullptr);
}

// Rounding is to the nearest cell, with ties going to the even one: 2.5 gives column 2, and so
// does not round up, while 3.5 gives 4. Off the tie, (2.1, 2.2) is 1.31 and 1.38 cells, hence cell
// (1, 1).
TEST(Touch, PlacementSnapsToTheNearestCellWithHalfwayGoingToTheEvenColumn) {
  struct Case {
    Vec2 touch;
    Vec2 cellCentre;
    bool halfway;
  };
  const Case cases[] = {
      {{4.0f, 3.2f}, cell(2, 2), true},   // x/1.6 = 2.5: column 2
      {{5.6f, 3.2f}, cell(4, 2), true},   // x/1.6 = 3.5: column 4
      {{0.8f, 3.2f}, cell(0, 2), true},   // x/1.6 = 0.5: column 0
      {{2.1f, 2.2f}, cell(1, 1), false},
      {{-1.1f, 2.7f}, cell(-1, 2), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.touch.x << ", " << c.touch.y);
    Bench b;
    // A tap goes through screen coordinates, and that trip could nudge a tie to one side. The
    // point is converted there and back to prove its fraction is still exactly 0.5; otherwise the
    // case would test plain rounding.
    const Vec2 back = b.g.engine().screenToWorld(b.g.engine().worldToScreen(c.touch));
    if (c.halfway) {
      ASSERT_EQ(std::fabs(std::fmod(back.x / game::kGrid, 1.f)), 0.5f) << "the tap is not halfway";
    }
    // One column left and 1.0 up is about 1.9 from the cell centre: within reach, but not standing
    // in the cell to be filled.
    b.putPlayer({c.cellCentre.x - 1.6f, c.cellCentre.y + 1.0f});
    b.select(0, "glass", 5, 48);
    b.tap(c.touch);
    EXPECT_NE(b.g.at("glass(Clone)", c.cellCentre, 1e-5f), nullptr);
    EXPECT_EQ(b.g.count("glass(Clone)"), 1);
  }
}

// Only stairs strictly to the right are mirrored, which shows as a negative x scale; in the
// player's own column they keep their normal direction. The player stands at y 0.3, so even column
// 1 is about 3.3 away and in reach.
TEST(Touch, StairsPlacedToTheRightOfThePlayerFaceIt) {
  struct Case {
    int column;
    bool mirrored;
  };
  for (const Case& c : {Case{1, true}, Case{-1, false}, Case{0, false}}) {
    SCOPED_TRACE(c.column);
    Bench b;
    b.putPlayer({0, 0.3f});
    b.select(0, "stepenice", 2, kinds::stepenice);
    b.tap(cell(c.column, 2));
    GameObject* stairs = b.g.at("stepenice(Clone)", cell(c.column, 2));
    ASSERT_NE(stairs, nullptr);
    EXPECT_EQ(stairs->localScale().x < 0, c.mirrored);
  }
}

// Each kind is broken in a fresh world, so the drop map must match in full: an extra item fails as
// surely as a missing one. The chest is empty here and the carrot unripe, which keeps both at a
// single item.
TEST(Touch, BreakingDropsTheKindsItemBelowTheBlockAndPlaysItsSound) {
  struct Case {
    const char* what;
    int kind;
    Drops drops;
    int clip;
  };
  const Case cases[] = {
      {"stone", kinds::stone, {{"stoneItem(Clone)", 1}}, 3},
      {"grass soil", kinds::grass, {{"grassItem(Clone)", 1}}, 3},
      {"dirt soil", kinds::dirt, {{"grassItem(Clone)", 1}}, 3},
      {"chicken", kinds::chicken, {{"chickenEatItem(Clone)", 1}}, 11},
      {"pig", kinds::pig, {{"pigEatItem(Clone)", 1}}, 15},
      {"unripe carrot", kinds::carrot, {{"carrotItem(Clone)", 1}}, 3},
      {"door", kinds::door, {{"doorItem(Clone)", 1}}, 3},
      {"empty chest", kinds::chest, {{"chestItem(Clone)", 1}}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bench b;
    GameObject* o = b.block(c.kind, cell(1, 1));
    ASSERT_NE(o, nullptr);
    // Taken before the tap because the tap frees the block, after which the raw pointer may no
    // longer be used.
    const engine::ObjectRef broken = o;
    b.tap(cell(1, 1));
    EXPECT_FALSE(exists(broken));
    EXPECT_EQ(b.drops(), c.drops);
    for (auto& [dropName, n] : c.drops)
      for (auto* drop : b.g.named(dropName)) {
        EXPECT_FLOAT_EQ(drop->position().x, cellCoord(1));
        // Time is frozen, so the drop is still where it was created: 0.3 under the block's centre,
        // here at 1.6 - 0.3 = 1.3. It has no parent, unlike placed blocks, which go into the
        // blocks folder.
        EXPECT_FLOAT_EQ(drop->position().y, cellCoord(1) - 0.3f);
        EXPECT_EQ(drop->parent(), nullptr);
      }
    EXPECT_EQ(b.plays(c.clip), 1);
  }
}

TEST(Touch, EveryBreakableNameDropsItsOwnKindAndNothingElseBreaks) {
  // The 45 breakable names; the parallel rule gives each its item unless noted.
  const std::map<std::string, std::string> special = {{"grass", "grass"},    {"dirt", "grass"},
                                                      {"chicken", "chickenEat"}, {"pig", "pigEat"},
                                                      {"luckyBlock", ""}};
  const char* breakable[] = {"grass", "dirt", "chest", "leaves", "wood", "stone", "lava", "water", "torch",
                             "craftingTable", "grana", "sand", "wood2", "door", "carrot", "psenica", "merdevine",
                             "stepenice", "bookshelf", "sign", "chicken", "luckyBlock", "diamondBlock", "goldBlock",
                             "brick", "spawner", "seno", "kaktus", "vunaPlava", "vunaCrvena", "cake", "pumpkin",
                             "musicBlock", "pig", "ice", "glass", "wood3", "bedrock", "stone2", "redstone", "melon",
                             "snow", "stoneBlock", "vunaZuta", "vunaCyan"};
  // Guards the list itself: a name added or lost by accident stops the test here instead of
  // quietly changing what is expected.
  ASSERT_EQ(std::size(breakable), 45u);
  // One world serves the whole catalogue, so each round has to leave the cell empty and the drops
  // cleared for the next.
  Bench b;
  const Vec2 at = cell(1, 1);
  for (const auto& k : game::catalogue()) {
    // Kinds without a block name and those that are only carried have no block to stand in the
    // cell.
    if (!k.blockName || k.form == game::Form::Carried) continue;
    SCOPED_TRACE(k.blockName);
    const std::string name = k.blockName;
    const bool listed = std::find(std::begin(breakable), std::end(breakable), name) != std::end(breakable);
    // The exceptions win over the inventory name. An empty result, as for the lucky block, means
    // that no item is expected at all.
    std::string item = special.count(name) ? special.at(name) : (k.inventoryName ? k.inventoryName : "");
    const engine::ObjectRef o = b.block(k.index, at);
    ASSERT_TRUE(exists(o));
    b.tap(at);
    const bool gone = !exists(o);
    // Checked both ways: a listed name must break, and a catalogue kind missing from the list must
    // survive the tap.
    EXPECT_EQ(gone, listed);
    Drops expected;
    if (listed && !item.empty()) expected[item + "Item(Clone)"] = 1;
    // Leaves drop a sapling now and then instead of their own item, so whichever came out is
    // accepted, but still only one.
    if (name == "leaves" && b.drops().count("granaItem(Clone)")) expected = {{"granaItem(Clone)", 1}};
    EXPECT_EQ(b.drops(), expected);
    // A block that survived would share the cell with the next kind and could take its tap. The
    // frame inside clearDrops completes the removal.
    if (!gone) b.g.scene().destroy(*o.get());
    b.clearDrops();
  }
}

// The player at (0, 3) is about 1.6 from the target, so in those rows the refusal comes from the
// kind of object. The two stone rows turn it round: a breakable kind, but 4.0 or more away.
TEST(Touch, UntouchableThingsAndOutOfReachTargetsAreRefusedSilently) {
  struct Case {
    const char* what;
    std::function<GameObject*(Bench&)> make;
    Vec2 player;
  };
  const Vec2 high = cell(1, 2);  // y = 3.2, so 3.2 - 4.0 is exact
  const Case cases[] = {
      {"TNT", [&](Bench& b) { return b.block(kinds::tnt, high); }, {0, 3}},
      {"fire", [&](Bench& b) { return b.block(kinds::fire, high); }, {0, 3}},
      {"grass tuft", [&](Bench& b) { return b.block(kinds::trava, high); }, {0, 3}},
      {"zombie", [&](Bench& b) { return b.block(kinds::zombi, high); }, {0, 3}},
      {"creeper", [&](Bench& b) { return b.block(kinds::creeper, high); }, {0, 3}},
      {"gold ore", [&](Bench& b) { return b.block(50, high); }, {0, 3}},
      {"a lying item", [&](Bench& b) { return b.d().createItem(kinds::wood, {high.x, high.y, 0}); }, {0, 3}},
      {"stone exactly 4.0 away", [&](Bench& b) { return b.block(kinds::stone, high); }, {high.x, high.y - 4.0f}},
      {"stone 4.5 away", [&](Bench& b) { return b.block(kinds::stone, high); }, {high.x - 4.5f, high.y}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bench b;
    const engine::ObjectRef o = c.make(b);
    ASSERT_TRUE(exists(o));
    b.putPlayer(c.player);
    const auto before = b.g.clones().size();
    b.tap(high);
    EXPECT_TRUE(exists(o));
    EXPECT_EQ(b.g.clones().size(), before);
    // No clip at all may play, so a refusal cannot be noticed by ear either.
    EXPECT_TRUE(b.g.audio().plays().empty());
  }
}

// Both rounds use the same spot, 3.999 below the stone, so the live flag alone decides whether it
// breaks.
TEST(Touch, JustInsideReachBreaksAndADeadPlayerBreaksNothing) {
  for (bool alive : {true, false}) {
    SCOPED_TRACE(alive);
    Bench b;
    const Vec2 high = cell(1, 2);
    const engine::ObjectRef o = b.block(kinds::stone, high);
    b.putPlayer({high.x, high.y - 3.999f});
    b.player().live = alive;
    b.tap(high);
    EXPECT_EQ(exists(o), !alive);
  }
}

// The tap lands on the spot where the bench put the player. The unchanged clone count also rules
// out a drop or a block placed there.
TEST(Touch, TappingThePlayerBreaksNothing) {
  Bench b;
  const auto before = b.g.clones().size();
  b.tap({0, 2});
  EXPECT_NE(b.g.player(), nullptr);
  EXPECT_EQ(b.g.clones().size(), before);
}

// The soil drops grassItem each time, and what grew on it adds its own drop. The tuft vanishes
// without one, and the stone stays in place with nothing under it.
TEST(Touch, SoilTakesThePlantOnItAlong) {
  struct Case {
    const char* what;
    int plant;
    Drops drops;
  };
  const Case cases[] = {
      {"sapling", kinds::grana, {{"granaItem(Clone)", 1}, {"grassItem(Clone)", 1}}},
      {"carrot", kinds::carrot, {{"carrotItem(Clone)", 1}, {"grassItem(Clone)", 1}}},
      {"wheat", kinds::psenica, {{"psenicaItem(Clone)", 1}, {"grassItem(Clone)", 1}}},
      {"grass tuft", kinds::trava, {{"grassItem(Clone)", 1}}},
      {"a stone block", kinds::stone, {{"grassItem(Clone)", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bench b;
    const engine::ObjectRef soil = b.g.at("dirt(Clone)", cell(1, 0));  // level 1's top row
    ASSERT_TRUE(exists(soil));
    const engine::ObjectRef plant = b.block(c.plant, cell(1, 1));
    b.tap(cell(1, 0));
    EXPECT_FALSE(exists(soil));
    EXPECT_EQ(exists(plant), c.plant == kinds::stone);
    EXPECT_EQ(b.drops(), c.drops);
  }
}

// Slots 0 and 5 are filled to show that the spill does not stop at the first gap. A stack of two
// comes out as two separate items, which with the bread and the chest itself makes four.
TEST(Touch, ABrokenChestSpillsItsContents) {
  Bench b;
  GameObject* box = b.block(kinds::chest, cell(1, 1));
  const engine::ObjectRef ref = box;
  auto* c = box->get<game::chest>();
  c->itemName[0] = "torch";
  c->itemValue[0] = 2;
  c->itemIndex[0] = kinds::torch;
  c->itemName[5] = "bread";
  c->itemValue[5] = 1;
  c->itemIndex[5] = kinds::bread;
  b.tap(cell(1, 1));
  EXPECT_FALSE(exists(ref));
  EXPECT_EQ(b.drops(), (Drops{{"chestItem(Clone)", 1}, {"torchItem(Clone)", 2}, {"breadItem(Clone)", 1}}));
}

// A slot counts as empty when it has no name, so every name in the new chest is checked.
TEST(Touch, APlacedChestStartsEmpty) {
  Bench b;
  b.select(0, "chest", 1, kinds::chest);
  b.tap(cell(1, 1));
  GameObject* box = b.g.at("chest(Clone)", cell(1, 1));
  ASSERT_NE(box, nullptr);
  auto* c = box->get<game::chest>();
  for (int i = 0; i < game::chest::kSlots; ++i) EXPECT_FALSE(c->itemName[size_t(i)]);
}

TEST(Touch, ALuckyBlockStartsItsOutcomeInsteadOfDropping) {
  Bench b;
  const engine::ObjectRef lucky = b.g.at("luckyBlock(Clone)", cell(4, 1));
  ASSERT_TRUE(exists(lucky));
  // The lucky block of level 1 is at x 6.4, out of reach from the bench's usual spot; from here it
  // is about 2 away.
  b.putPlayer({cellCoord(4) - 2, 2});
  b.tap(cell(4, 1));
  EXPECT_FALSE(exists(lucky));
  EXPECT_TRUE(b.drops().empty());
  EXPECT_EQ(b.plays(3), 1);
}

TEST(Touch, DropsArePushedUpAndAside) {
  Bench b;
  b.block(kinds::stone, cell(1, 1));
  b.tap(cell(1, 1));
  // Time starts only after the break, so the drop begins its flight from the known height of 1.3
  // and must be above 1.35 three frames later.
  b.g.engine().setTimeScale(1);
  GameObject* drop = b.g.named("stoneItem(Clone)").at(0);
  b.g.frames(3);
  EXPECT_GT(drop->position().y, cellCoord(1) - 0.3f + 0.05f);
}

// Every break gives exactly one item, a sapling or leaves. At one in ten, 300 breaks should give
// about 30 saplings with a spread of some 5, so the limits of 13 to 49 leave more than three
// spreads on either side.
TEST(Touch, LeavesGiveASaplingAboutOneTimeInTen) {
  Bench b;
  int saplings = 0, leaves = 0;
  for (int i = 0; i < 300; ++i) {
    b.block(kinds::leaves, cell(1, 1));
    b.tap(cell(1, 1));
    Drops d = b.drops();
    saplings += d["granaItem(Clone)"];
    leaves += d["leavesItem(Clone)"];
    b.clearDrops();
  }
  EXPECT_EQ(saplings + leaves, 300);
  EXPECT_GT(saplings, 12);
  EXPECT_LT(saplings, 50);
}

TEST(Touch, ARipeCarrotSometimesGivesTwoAnUnripeOneAlwaysOne) {
  for (bool ripe : {false, true}) {
    SCOPED_TRACE(ripe);
    Bench b;
    // Maps the number of carrots from one break to how many breaks gave that number.
    std::map<int, int> perBreak;
    for (int i = 0; i < 100; ++i) {
      GameObject* plant = b.block(kinds::carrot, cell(1, 1));
      plant->get<game::carrot>()->grow = ripe;
      b.tap(cell(1, 1));
      ++perBreak[b.drops()["carrotItem(Clone)"]];
      b.clearDrops();
    }
    if (!ripe) {
      EXPECT_EQ(perBreak[1], 100);
    } else {
      // A ripe plant gives one or two and nothing else. The limits for two, 26 to 74 in 100, are
      // wide enough for an even chance, whose spread is about 5.
      EXPECT_EQ(perBreak[1] + perBreak[2], 100);
      EXPECT_GT(perBreak[2], 25);
      EXPECT_LT(perBreak[2], 75);
    }
  }
}

TEST(Touch, TwoTouchesBeginningTogetherActInTouchOrder) {
  Bench b;
  b.select(0, "wood", 1, kinds::wood);
  const Vec2 first = b.g.engine().worldToScreen(cell(1, 1));
  const Vec2 second = b.g.engine().worldToScreen(cell(-1, 1));
  // Both fingers go down inside one frame, so only their order can decide who gets the single
  // wood. Two taps in a row would not test that.
  b.g.frame([&] {
    b.g.input().fingerDown(0, first);
    b.g.input().fingerDown(1, second);
  });
  EXPECT_NE(b.g.at("wood(Clone)", cell(1, 1)), nullptr);
  EXPECT_EQ(b.g.at("wood(Clone)", cell(-1, 1)), nullptr);  // the one wood went to the first
  b.g.frames(3);  // held touches act no more
  EXPECT_EQ(b.g.count("wood(Clone)"), 1);
}

// The first tap would break soil and the second would place wood, so both actions are tried. The
// Neither round is the control: it proves the two cells really respond when nothing is in the way.
TEST(Touch, NothingActsWhileTheLongInventoryIsOpenOrTheLevelIsOver) {
  enum Block { Open, Finished, Neither };
  for (Block which : {Open, Finished, Neither}) {
    SCOPED_TRACE(which);
    Bench b;
    // Cells on screen away from the long inventory panel, both within reach.
    b.putPlayer({-1.6f, -0.2f});
    // The soil and the empty cell (-3, -1) lie 3.2 to either side of the player and 1.4 below,
    // about 3.5 away each.
    const engine::ObjectRef soil = b.g.at("grass(Clone)", cell(1, -1));
    ASSERT_TRUE(exists(soil));
    if (which == Open) b.d().longInventory->setActive(true);
    if (which == Finished) b.d().levelFinished = true;
    b.select(0, "wood", 3, kinds::wood);
    b.tap(cell(1, -1));
    b.tap(cell(-3, -1));
    EXPECT_EQ(exists(soil), which != Neither);
    EXPECT_EQ(b.g.count("wood(Clone)"), which == Neither ? 1 : 0);
  }
}

TEST(Touch, ATapOnTheInventoryBarNeverReachesTheWorldBelowIt) {
  Bench b;
  GameObject* slot = b.g.scene().find("invButton1");
  const Vec2 screen = engine::uiRect(*slot, b.g.engine().screenSize()).center();
  const Vec2 world = b.g.engine().screenToWorld(screen);
  // The same rounding to the nearest cell that placing uses, so the stone put here later lies
  // exactly in the cell under the button.
  const Vec2 snapped = {std::nearbyint(world.x / game::kGrid) * game::kGrid,
                        std::nearbyint(world.y / game::kGrid) * game::kGrid};
  // About 1.9 from that cell, so reach cannot be the reason why nothing happens there.
  b.putPlayer({snapped.x + 1.6f, snapped.y - 1.0f});
  b.select(0, "wood", 3, kinds::wood);  // the click selects this very slot

  // Empty world under the button: nothing is placed there.
  ASSERT_TRUE(b.g.press("invButton1"));
  EXPECT_EQ(b.d().globalItemSelected, 0);
  EXPECT_EQ(b.g.count("wood(Clone)"), 0);

  // A block under the button: it is not broken.
  const engine::ObjectRef stone = b.block(kinds::stone, snapped);
  ASSERT_TRUE(b.g.press("invButton1"));
  EXPECT_TRUE(exists(stone));
  EXPECT_TRUE(b.drops().empty());

  // With the bar hidden the same tap gets through: the block was within reach.
  b.d().inventoryShortButtons[0]->parent()->setActive(false);
  // The control for the two checks above: same screen point, same stone, and only the bar is gone.
  b.g.tapScreen(screen);
  EXPECT_FALSE(exists(stone));
}

// With a mouse, the cell a click would act on is outlined while the pointer
// rests on it, and nothing is outlined where a click would do nothing;
// a touch screen shows no outline at all.
TEST(Touch, TheMouseOutlinesTheCellAClickWouldActOnAndOnlyThat) {
  // Seen from the player at (0, 2), cells (1, 1) and (-1, 1) are in reach, while (-3, 1) is 4.8 to
  // the side. The offset pointer at (2.1, 2.8) still rounds to cell (1, 2), so the outline must
  // snap to the cell and not follow the pointer.
  const struct {
    const char* name;
    Vec2 pointer;  // world point under the pointer
    int selected;  // kind in the selected slot, kNone for an empty slot
    bool touchScreen;
    std::optional<Vec2> outlined;
  } cases[] = {
      {"a block within reach", cell(1, 1), kNone, false, cell(1, 1)},
      {"a block out of reach", cell(-3, 1), kNone, false, std::nullopt},
      {"TNT within reach", cell(-1, 1), kNone, false, std::nullopt},
      {"empty space within reach, something to place", cell(1, 2) + Vec2{0.5f, -0.4f}, kinds::stone, false, cell(1, 2)},
      {"empty space within reach, nothing to place", cell(1, 2), kNone, false, std::nullopt},
      {"empty space out of reach", cell(3, 4), kinds::stone, false, std::nullopt},
      {"a block within reach, by touch", cell(1, 1), kNone, true, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bench b;
    b.block(kinds::stone, cell(1, 1));
    b.block(kinds::stone, cell(-3, 1));
    b.block(kinds::tnt, cell(-1, 1));
    if (c.selected == kNone)
      b.select(0, nullptr, 0, 0);
    else
      b.select(0, "stone", 5, c.selected);
    b.g.input().setTouchScreen(c.touchScreen);
    b.g.frame([&] { b.g.input().setPointerPosition(b.g.engine().worldToScreen(c.pointer)); });
    GameObject* outline = b.g.scene().findAny("reachOutline");
    ASSERT_NE(outline, nullptr);
    // The outline object exists all the time and is shown or hidden through its renderer, so
    // finding it says nothing about visibility.
    const bool shown = outline->get<engine::SpriteRenderer>()->enabled;
    EXPECT_EQ(shown, c.outlined.has_value());
    // Both conditions are needed because a failed EXPECT_EQ above does not stop the test, and an
    // empty optional must not be read.
    if (shown && c.outlined) {
      EXPECT_NEAR(outline->position().x, c.outlined->x, 1e-4f);
      EXPECT_NEAR(outline->position().y, c.outlined->y, 1e-4f);
    }
  }
}

TEST(Touch, NoCellIsOutlinedWhileThePointerIsOnTheHud) {
  Bench b;
  // With a stone in hand an empty slot cannot be what keeps the outline away.
  b.select(0, "stone", 5, kinds::stone);
  const engine::Rect pause = engine::uiRect(*b.g.scene().findAny("pauseButton"), b.g.engine().screenSize());
  b.g.frame([&] { b.g.input().setPointerPosition(pause.center()); });
  EXPECT_FALSE(b.g.scene().findAny("reachOutline")->get<engine::SpriteRenderer>()->enabled);
}
