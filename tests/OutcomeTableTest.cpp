// Every lucky outcome, run through the real routine in the real level.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

#include "hazards/Outcomes.h"
#include "hazards/Zombi.h"
#include "platform/Render.h"
#include "support/GameFixture.h"
#include "world/Catalogue.h"
#include "world/LevelLayouts.h"
#include "world/LuckyBlock.h"

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using testsupport::GameWorld;

namespace {

// One object an outcome made or took away: template name, offset from the
// broken block, and whether it sits under blocksFolder.
struct Made {
  // The full object name, with "(Clone)" and for items also "Item", as the scene reports it.
  std::string name;
  // World units relative to the broken block, with y upwards. Blocks stand 1.6 apart, so dy = 3.2
  // is two cells up.
  float dx, dy;
  bool folder;
};

// A block or creature that is created inside blocksFolder. The offsets come as doubles so that the
// table can use plain literals; the cast brings them to the float of the positions.
Made B(const char* name, double dx, double dy) { return {std::string(name) + "(Clone)", float(dx), float(dy), true}; }
// An item lies at the top level instead of in the folder, and its template name ends in "Item":
// I("apple", 0, 0) expects "appleItem(Clone)".
Made I(const char* name, double dx, double dy) {
  return {std::string(name) + "Item(Clone)", float(dx), float(dy), false};
}
// A spawner and the zombie it makes at once, 3.2 above it, at the top level.
std::vector<Made> S(double dx, double dy) {
  // The spawner comes first because lists are compared in order of creation. S(-1.6, 0) means a
  // spawner at (-1.6, 0) and a zombie at (-1.6, 3.2). That zombie isn't in the folder, unlike one
  // written as B("zombi", ...), which an outcome places itself.
  return {B("spawner", dx, dy), {"zombi(Clone)", float(dx), float(dy + 3.2), false}};
}

// Joins the parts in the order given, which has to be the order in which the routine creates them.
std::vector<Made> cat(std::initializer_list<std::vector<Made>> parts) {
  std::vector<Made> out;
  for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
// The same template at several offsets, again in order of creation.
std::vector<Made> blocks(const char* name, std::initializer_list<std::pair<double, double>> at) {
  std::vector<Made> out;
  for (auto [x, y] : at) out.push_back(B(name, x, y));
  return out;
}
// Eleven blocks in the shape of an arch: four up the left side, three across the top and four down
// the right side. There is no floor, and the inside is three cells wide and three high, which
// leaves room for a chest at (0, 0).
std::vector<Made> cageOf(const char* name) {
  return blocks(name, {{-3.2, 0}, {-3.2, 1.6}, {-3.2, 3.2}, {-3.2, 4.8}, {-1.6, 4.8}, {0, 4.8}, {1.6, 4.8},
                       {3.2, 0}, {3.2, 1.6}, {3.2, 3.2}, {3.2, 4.8}});
}
// Six rungs straight up from the broken block. The top one is at 8.0, level with the platform that
// the rows using it put at (1.6, 8.0).
std::vector<Made> ladders() { return blocks("merdevine", {{0, 0}, {0, 1.6}, {0, 3.2}, {0, 4.8}, {0, 6.4}, {0, 8.0}}); }

// The complete expected effect of one lucky block. A row that gives neither a removed list nor
// anyOrder expects nothing to disappear and the exact order of creation.
struct Row {
  Row(int l, int n, int t, std::vector<Made> m, std::vector<Made> r = {}, bool any = false)
      : level(l), number(n), targets(t), made(std::move(m)), removed(std::move(r)), anyOrder(any) {}
  int level, number;
  // Created TNT, creepers and zombies each add one, while blocks, items, chickens and pigs add
  // none. A spawner counts through its zombie, so {17, 3} with three spawners expects 3, not 6.
  int targets;  // rise of luckyCountLevel
  std::vector<Made> made;
  std::vector<Made> removed;  // what a cleared area takes (any order)
  bool anyOrder;              // structure builders whose own order is theirs to choose
};

// Written from the outcome table by hand, independently of the code's table.
// What a clear removes was worked out from each level's layout.
const std::vector<Row>& expectedRows() {
  // Built on the first call and then shared. To read a row, take {10, 1}: two spawners give four
  // new objects, which are spawner, zombie, spawner, zombie in that order, and two targets. A row
  // with an empty made list and a removed list only digs a hole, and {15, 1} has neither because
  // it starts the snow. A new row must follow the routine's order unless it sets anyOrder, and the
  // size check in the first test must grow with it.
  static const std::vector<Row> rows{
      {1, 1, 0, {I("stoneSword", 0, 0)}},
      {2, 1, 1, S(0, 0)},
      {2, 2, 0, {B("water", 0, 0)}},
      {3, 1, 1, {B("creeper", 0, 0)}},
      {3, 2, 0, {I("apple", 0, 0)}},
      {4, 1, 0, {B("sign", 0, 0)}},
      {4, 2, 1, {B("creeper", 0, 0)}},
      {5, 1, 0, {B("lava", 0, 0)}},
      {5, 2, 0, {B("chicken", 0, 0)}},
      {6, 1, 1, {B("tnt", 0, 0)}},
      {6, 2, 0, {B("cake", 0, 0)}},
      {7, 1, 0, blocks("diamondBlock", {{0, 0}, {0, 1.6}, {0, 3.2}, {0, 4.8}, {0, 6.4}})},
      {7, 2, 2, blocks("tnt", {{0, 0}, {0, 1.6}})},
      {7, 3, 1, {B("tnt", 0, 0)}},
      {8, 1, 0, {B("stone", -1.6, 0), B("stone", -1.6, 1.6), B("stone", 1.6, 0), B("stone", 1.6, 1.6), B("lava", 0, 0)},
       {}, true},
      {8, 2, 0, {I("apple", -0.2, 0), I("apple", 0.2, 0)}},
      {8, 3, 1, {B("tnt", 0, 0)}},
      {9, 1, 0, {B("wood2", 0, 0)}},
      {9, 2, 0, {I("apple", -0.2, 0), I("apple", 0.2, 0)}},
      {9, 3, 0, {B("goldBlock", 0, 0)}},
      {10, 1, 2, cat({S(-1.6, 0), S(1.6, 0)})},
      {10, 2, 2, blocks("creeper", {{-0.8, 0}, {0.8, 0}})},
      {10, 3, 0, blocks("kaktus", {{-3.2, 0}, {0, 0}, {3.2, 0}})},
      {11, 1, 0, {B("fire", 0, 0)}},
      {11, 2, 0, cat({cageOf("wood2"), {B("chest", 0, 0)}})},
      {11, 3, 1, {B("tnt", 0, 0)}},
      {12, 1, 2, blocks("tnt", {{0, 0}, {0, 1.6}})},
      {12, 2, 0, cageOf("lava")},
      {12, 3, 1, {B("tnt", 0, 0)}},
      {13, 1, 0, {I("appleGolden", -0.2, 0), I("appleGolden", 0.2, 0)}},
      {13, 2, 2, blocks("tnt", {{-3.2, 0}, {3.2, 0}})},
      {13, 3, 0, {I("bread", 0, 0)}},
      {14, 1, 0,
       {B("stepenice", 0, 0), B("stepenice", 1.6, 1.6), B("wood2", 1.6, 0), B("wood2", 3.2, 1.6), B("wood2", 3.2, 0),
        B("chest", 3.2, 3.2)}},
      {14, 2, 1, {B("lava", -1.6, 0), B("lava", 1.6, 0), B("tnt", 0, 3.2)}},
      {14, 3, 0, blocks("fire", {{-1.6, 0}, {0, 0}, {1.6, 0}})},
      {15, 1, 0, {}},
      {15, 2, 0, {I("egg", -0.2, 0)}},
      {15, 3, 0, blocks("fire", {{-1.6, 0}, {0, 0}, {1.6, 0}})},
      {16, 1, 2, blocks("creeper", {{1.6, 0}, {-4.8, 0}})},
      {16, 2, 1, S(0, 0)},
      {16, 3, 0, {B("torch", 0, 1.6)}},
      {17, 1, 0, blocks("lava", {{1.6, 0}, {1.6, 1.6}, {-1.6, 0}, {-1.6, 1.6}})},
      {17, 2, 0, blocks("cake", {{1.6, 0}, {-1.6, 0}})},
      {17, 3, 3, cat({S(-1.6, 0), S(0, 0), S(1.6, 0)})},
      {18, 1, 0, cat({ladders(), {B("wood2", 1.6, 8.0), B("chest", 1.6, 9.6)}})},
      {18, 2, 0, {B("grana", 0, 0)}},
      {18, 3, 2, blocks("tnt", {{1.6, 0}, {-1.6, 0}})},
      {19, 1, 1, cat({ladders(), {B("wood2", 1.6, 8.0), B("tnt", 1.6, 9.6)}})},
      // Column 8: the soil surface and the grass below it.
      {19, 2, 0, {}, {B("dirt", 0, -1.6), B("grass", 0, -3.2)}},
      {19, 3, 1, {B("tnt", -3.2, 0)},
       {B("dirt", 0, -1.6), B("dirt", 1.6, -1.6), B("grass", 0, -3.2), B("grass", 1.6, -3.2)}},
      {20, 1, 1, cat({blocks("door", {{-1.6, 0}, {-3.2, 0}, {3.2, 0}, {4.8, 0}}), {B("tnt", 0, 3.2)}})},
      {20, 2, 2, cat({blocks("fire", {{-4.8, 0}, {4.8, 0}}), blocks("tnt", {{-1.6, 0}, {1.6, 0}})})},
      {20, 3, 0, {I("bread", -0.2, 0)}},
      {20, 4, 4, cat({S(-3.2, 0), S(-4.8, 0), S(3.2, 0), S(4.8, 0)})},
      {21, 1, 0, {}, blocks("stone2", {{0, -1.6}, {1.6, -1.6}, {0, -3.2}, {1.6, -3.2}})},
      {21, 2, 0, blocks("fire", {{0, 0}, {1.6, 0}})},
      {21, 3, 0, {I("carrot", 1.6, 0)}, blocks("stone2", {{-1.6, -1.6}, {0, -1.6}, {-1.6, -3.2}, {0, -3.2}})},
      {21, 4, 2, blocks("creeper", {{-0.8, 0}, {0.8, 0}})},
      {22, 1, 1, {B("tnt", 0, 0)}},
      // Columns 8..12 of the dirt row and the stoneBlock row below it.
      {22, 2, 0, {},
       cat({blocks("dirt", {{-1.6, -1.6}, {0, -1.6}, {1.6, -1.6}, {3.2, -1.6}, {4.8, -1.6}}),
            blocks("stoneBlock", {{-1.6, -3.2}, {0, -3.2}, {1.6, -3.2}, {3.2, -3.2}, {4.8, -3.2}})})},
      {22, 3, 1, cat({{B("tnt", 0, 0)}, blocks("kaktus", {{-4.8, 0}, {-4.8, 1.6}, {4.8, 0}, {4.8, 1.6}})})},
      {22, 4, 0, {I("chickenEat", 0, 0)}},
      {23, 1, 2, blocks("creeper", {{-0.8, 0}, {0.8, 0}})},
      {23, 2, 0, blocks("fire", {{-3.2, 0}, {3.2, 0}})},
      {23, 3, 3, blocks("tnt", {{3.2, 0}, {-3.2, 0}, {0, 3.2}})},
      {23, 4, 0, blocks("lava", {{-3.2, 0}, {3.2, 0}})},
      {24, 1, 3, blocks("creeper", {{-0.8, 0}, {0.8, 0}, {0, 0}})},
      {24, 2, 0, blocks("pig", {{-3.2, 0}, {3.2, 0}})},
      {24, 3, 3, blocks("zombi", {{3.2, 1.6}, {-3.2, 1.6}, {0, 1.6}})},
      {24, 4, 0, blocks("fire", {{-3.2, 0}, {3.2, 0}})},
      {25, 1, 0, {I("apple", 0, 0)}},
      {25, 2, 3, blocks("creeper", {{-6.4, 0}, {6.4, 0}, {0, 0}})},
      {25, 3, 3, blocks("creeper", {{-1.6, 0}, {1.6, 0}, {0, 0}})},
      {25, 4, 0, blocks("fire", {{-3.2, 0}, {3.2, 0}, {1.6, 0}, {-1.6, 0}})},
      {26, 1, 0, {B("grana", 0, 0)}},
      {26, 2, 0, cat({cageOf("ice"), {B("chest", 0, 0)}})},
      {26, 3, 2, blocks("tnt", {{1.6, 0}, {-1.6, 0}})},
      {26, 4, 0, cat({cageOf("fire"), {B("chest", 0, 0)}})},
      {27, 1, 4, cat({ladders(), blocks("tnt", {{1.6, 8.0}, {1.6, 9.6}, {-1.6, 8.0}, {-1.6, 9.6}})})},
      // Columns 8..12 of both cyan rows, and the foot of the trunk in column 10.
      {27, 2, 0, {},
       cat({blocks("vunaCyan", {{-1.6, -1.6}, {0, -1.6}, {1.6, -1.6}, {3.2, -1.6}, {4.8, -1.6}, {-1.6, -3.2},
                                {0, -3.2}, {1.6, -3.2}, {3.2, -3.2}, {4.8, -3.2}}),
            {B("wood", 1.6, 0)}})},
      {27, 3, 0, blocks("fire", {{3.2, 0}, {1.6, 0}, {-1.6, 0}, {6.4, 0}})},
      {27, 4, 2, blocks("tnt", {{1.6, 1.6}, {-1.6, 3.2}})},
      {28, 1, 1, {B("tnt", 0, 0)}},
      // Row -4 of the shaft, on the line through the block.
      {28, 2, 0, {}, blocks("ice", {{-3.2, 0}, {-1.6, 0}, {1.6, 0}, {3.2, 0}})},
      {28, 3, 1, {B("tnt", 0, 0)}},
      {29, 1, 0, {B("melon", 0, 0)}},
      {29, 2, 2, blocks("tnt", {{-4.8, 0}, {4.8, 0}})},
      // Rows -7..-9, columns -1..1, but the block's own cell.
      {29, 3, 0, {},
       blocks("stone2", {{-1.6, 0}, {1.6, 0}, {-1.6, -1.6}, {0, -1.6}, {1.6, -1.6}, {-1.6, -3.2}, {0, -3.2}, {1.6, -3.2}})},
      {30, 1, 1, {B("creeper", 0, 0)}},
      {30, 2, 1, {B("zombi", 0, 0)}},
      {30, 3, 3, blocks("tnt", {{4.8, 0}, {-4.8, 0}, {0, 0}})},
  };
  return rows;
}

// Searches by the number the component holds at this moment, so a test that changes luckyNumber
// must then ask for the new number. Gives null once the block has been broken.
GameObject* luckyBlock(GameWorld& g, int number) {
  for (GameObject* o : g.named("luckyBlock(Clone)"))
    if (o->get<game::LuckyBlock>()->luckyNumber == number) return o;
  return nullptr;
}

// Breaks lucky block `number` the way a tap does; returns where it stood.
Vec3 breakLucky(GameWorld& g, int number) {
  // Position and number are read before the block is destroyed, because the routine needs both and
  // runs on afterwards.
  GameObject* block = luckyBlock(g, number);
  // No such block: nothing starts, so the test's wait for the routine then fails.
  if (!block) return {};
  Vec3 pos = block->position();
  auto* lucky = block->get<game::LuckyBlock>();
  // Set before the block goes. The tests expect a broken block to raise luckyDestroyed by exactly
  // one, at the end of its routine, while a lucky block removed without this mark is counted for
  // its removal.
  lucky->markOutcomeStarted();
  game::display& d = g.world();
  d.startRoutine(d.waitAndCreateLuckyItem(pos, lucky->luckyNumber));
  g.scene().destroy(*block);
  return pos;
}

// Frames until the routine has counted the block (its last act).
bool runOutcome(GameWorld& g, int destroyedBefore) {
  // Waits for the counter to pass the value the caller read before the break, so it also works for
  // the second and third block of a level. Forty frames are the limit; after that the result is
  // false and the test stops. Since the count is the routine's last act, everything it makes
  // exists by then.
  for (int i = 0; i < 40; ++i) {
    g.frame();
    if (g.world().luckyDestroyed > destroyedBefore) return true;
  }
  return false;
}

// Turns a live object into the form of the table: the offset from the broken block instead of the
// world position, and a direct parent check for the folder. Depth isn't compared.
Made describe(const GameObject& o, Vec3 pos, const GameObject* folder) {
  Vec3 p = o.position();
  return {o.name(), p.x - pos.x, p.y - pos.y, o.parent() == folder};
}

std::string show(const Made& m) {
  return m.name + " at (" + std::to_string(m.dx) + ", " + std::to_string(m.dy) + ")" + (m.folder ? " in folder" : "");
}

// Offsets are differences of float positions, so 1.6 may come back slightly off. The tolerance of
// 0.0001 absorbs that and is far below the smallest offset in the table, 0.2. Name and folder must
// match exactly.
bool same(const Made& a, const Made& b) {
  return a.name == b.name && std::fabs(a.dx - b.dx) < 1e-4f && std::fabs(a.dy - b.dy) < 1e-4f && a.folder == b.folder;
}

void sortMade(std::vector<Made>& v) {
  // Offsets are compared as whole tenths, 1.6 as 16 and -0.2 as -2. With the raw floats, a
  // rounding error in x could put two blocks of one column in a different order in the two lists,
  // and they would then be compared with the wrong partners.
  std::sort(v.begin(), v.end(), [](const Made& a, const Made& b) {
    return std::tuple(a.name, std::lround(a.dx * 10), std::lround(a.dy * 10)) <
           std::tuple(b.name, std::lround(b.dx * 10), std::lround(b.dy * 10));
  });
}

// Takes the lists by value because it may sort them. Without anyOrder, the position in the list
// counts too, so a routine that makes the right objects in another order fails.
void expectSameList(std::vector<Made> actual, std::vector<Made> expected, bool anyOrder, const std::string& what) {
  if (anyOrder) {
    sortMade(actual);
    sortMade(expected);
  }
  // Both lists are written out in advance, since a wrong count is easiest to understand with all
  // entries side by side.
  std::string a, e;
  for (auto& m : actual) a += show(m) + "\n";
  for (auto& m : expected) e += show(m) + "\n";
  // Ends this function on a mismatch, so the loop below can't run past the shorter list.
  ASSERT_EQ(actual.size(), expected.size()) << what << "\nactual:\n" << a << "expected:\n" << e;
  for (size_t i = 0; i < actual.size(); ++i)
    EXPECT_TRUE(same(actual[i], expected[i])) << what << " #" << i << ": " << show(actual[i]) << " vs " << show(expected[i]);
}

// The level just before a break, kept in two forms. Serials answer which clones are new
// afterwards, and references answer which old ones are gone.
struct Before {
  std::set<uint32_t> serials;
  // The description is stored with the reference because a removed object can no longer be asked
  // for its name or place.
  std::vector<std::pair<engine::ObjectRef, Made>> objects;
};

// Must be taken before the block is broken and with the block's own position, so that removed
// objects get the same kind of offsets as created ones.
Before snapshot(GameWorld& g, Vec3 pos) {
  Before b;
  const GameObject* folder = g.world().blocksFolder.get();
  for (GameObject* o : g.clones()) {
    b.serials.insert(o->serial());
    b.objects.push_back({o->ref(), describe(*o, pos, folder)});
  }
  return b;
}

}  // namespace

// Every (level, number) pair the layouts can produce, plus what each does.
TEST(OutcomeTable, EveryRowMakesItsObjectsAtItsOffsetsAndCountsItsTargets) {
  // Guards against a row lost or added by accident; the next test checks that the pairs are the
  // right ones.
  ASSERT_EQ(expectedRows().size(), 91u);
  for (const Row& row : expectedRows()) {
    SCOPED_TRACE("level " + std::to_string(row.level) + " block " + std::to_string(row.number));
    // A new world for each row, so one outcome can't leave anything behind for the next.
    GameWorld g(row.level);
    // The level is built by the time its first frame has run; before that there would be no block
    // to find.
    g.frames(1);
    game::display& d = g.world();
    GameObject* block = luckyBlock(g, row.number);
    ASSERT_NE(block, nullptr);
    const Vec3 pos = block->position();
    // Kept so that the broken block, which also disappears, can be left out of the removed list.
    const engine::ObjectRef blockRef = block->ref();
    const Before before = snapshot(g, pos);
    // Both counters are compared as differences, because the target count already includes the
    // level's own lucky blocks, three of them on level 7.
    const int count = d.luckyCountLevel, destroyed = d.luckyDestroyed;
    breakLucky(g, row.number);
    ASSERT_TRUE(runOutcome(g, destroyed));

    std::vector<Made> made, removed;
    const GameObject* folder = d.blocksFolder.get();
    // New means that the serial wasn't in the snapshot. Names and places wouldn't do, since a
    // created block can look just like one that was already there.
    for (GameObject* o : g.clones())
      if (!before.serials.count(o->serial())) made.push_back(describe(*o, pos, folder));
    // A reference to a removed object gives null.
    for (auto& [ref, m] : before.objects)
      if (!ref.get() && !(ref == blockRef)) removed.push_back(m);
    expectSameList(made, row.made, row.anyOrder, "made");
    // Always compared without order: the table lists what a clear takes and not the sequence in
    // which it goes.
    expectSameList(removed, row.removed, true, "removed");
    EXPECT_EQ(d.luckyCountLevel - count, row.targets);
    // The block itself counts once. Created TNT and creepers must not have ended yet at this
    // point.
    EXPECT_EQ(d.luckyDestroyed - destroyed, 1);
  }
}

// The code's table has exactly the pairs the layouts make, and nothing else.
TEST(OutcomeTable, HasARowForEveryLuckyBlockOfEveryLayoutAndNoOther) {
  // Three independent sources for the same pairs: the layouts, the code's table and the rows
  // above. Comparing whole sets catches a missing pair as well as a surplus one.
  std::set<std::pair<int, int>> fromLayouts, fromTable, expected;
  for (int level = 1; level <= game::kLevelCount; ++level) {
    const game::Layout* layout = game::layoutFor(level);
    ASSERT_NE(layout, nullptr);
    // Blocks are numbered from 1 in the order of the layout's list, so a layout with three blocks
    // gives 1, 2 and 3.
    for (size_t n = 1; n <= layout->lucky.size(); ++n) fromLayouts.insert({level, int(n)});
  }
  // A table entry with number 0 stands for block 1 here, because no layout has a block 0.
  for (const game::Outcome& o : game::outcomeTable()) fromTable.insert({o.level, o.number == 0 ? 1 : o.number});
  for (const Row& r : expectedRows()) expected.insert({r.level, r.number});
  EXPECT_EQ(fromTable, fromLayouts);
  EXPECT_EQ(expected, fromLayouts);
}

TEST(OutcomeTable, LevelOneGivesTheSwordWhateverTheNumberWithAPush) {
  // Level 1 has a single lucky block, so 2 and 9 are numbers it would never have by itself.
  for (int number : {1, 2, 9}) {
    GameWorld g(1);
    g.frames(1);
    game::display& d = g.world();
    GameObject* block = luckyBlock(g, 1);
    Vec3 pos = block->position();
    // Overwritten before the break, because breakLucky looks the block up by the new number.
    block->get<game::LuckyBlock>()->luckyNumber = number;
    breakLucky(g, number);
    ASSERT_TRUE(runOutcome(g, 0));
    auto swords = g.named("stoneSwordItem(Clone)");
    ASSERT_EQ(swords.size(), 1u) << number;
    // No parent at all: the sword lies at the top level like the other items.
    EXPECT_EQ(swords[0]->parent(), nullptr);
    // The completion check passes at that moment: one target, one ended.
    EXPECT_EQ(d.luckyCountLevel, 1);
    EXPECT_EQ(d.luckyDestroyed, 1);
    // The push (about 180 up on a half-unit mass) lifts it above where it was made.
    float top = pos.y;
    // Keeps the highest point of ten frames and not the last one, since the sword may already be
    // falling again at the end.
    for (int i = 0; i < 10; ++i) {
      g.frame();
      top = std::max(top, swords[0]->position().y);
    }
    EXPECT_GT(top, pos.y + 0.3f) << number;
  }
}

TEST(OutcomeTable, StairsAreMirroredDoorsClosedAndTheSignReadsNoob) {
  {
    GameWorld g(14);
    g.frames(1);
    breakLucky(g, 1);
    ASSERT_TRUE(runOutcome(g, 0));
    auto stairs = g.named("stepenice(Clone)");
    ASSERT_EQ(stairs.size(), 2u);
    for (auto* s : stairs) {
      // The mirroring is a negative x scale; the y scale has to stay positive, or the stairs would
      // stand on their heads.
      EXPECT_LT(s->localScale().x, 0);
      EXPECT_GT(s->localScale().y, 0);
    }
    // The planks made by the same outcome must not be mirrored along with the stairs.
    for (auto* w : g.named("wood2(Clone)")) EXPECT_GT(w->localScale().x, 0);
  }
  {
    GameWorld g(20);
    g.frames(1);
    breakLucky(g, 1);
    ASSERT_TRUE(runOutcome(g, 0));
    auto doors = g.named("door(Clone)");
    ASSERT_EQ(doors.size(), 4u);
    for (auto* door : doors) {
      // Sprite 0 is the closed door, and the tag makes it count as a block like the others.
      EXPECT_EQ(door->get<engine::SpriteRenderer>()->sprite, g.world().doorSprite[0]);
      EXPECT_EQ(door->tag(), "block");
    }
  }
  {
    GameWorld g(4);
    g.frames(1);
    breakLucky(g, 1);
    ASSERT_TRUE(runOutcome(g, 0));
    auto signs = g.named("sign(Clone)");
    ASSERT_EQ(signs.size(), 1u);
    ASSERT_NE(signs[0]->child(0), nullptr);
    // The text belongs to the sign's first child and not to the sign itself, which is why the
    // child is checked first.
    EXPECT_EQ(signs[0]->child(0)->get<engine::TextMesh>()->text, "NOOB");
  }
}

TEST(OutcomeTable, SnowStartsAndKeepsFalling) {
  GameWorld g(15);
  g.frames(1);
  // The snow object exists from the start but is switched off, so the outcome only has to turn it
  // on. That is why its row in the table makes nothing.
  ASSERT_FALSE(g.world().snowParticle.get()->activeSelf());
  breakLucky(g, 1);
  ASSERT_TRUE(runOutcome(g, 0));
  // Five seconds on it must still be active, so nothing may switch it off after a while.
  g.seconds(5);
  EXPECT_TRUE(g.world().snowParticle.get()->activeSelf());
}

TEST(OutcomeTable, StackedTntOfLevelSevenBothExplodeEachCountingOnce) {
  GameWorld g(7);
  g.frames(1);
  game::display& d = g.world();
  // The three lucky blocks of the level. The outcome adds its two TNT blocks, which gives 5.
  ASSERT_EQ(d.luckyCountLevel, 3);
  breakLucky(g, 2);
  ASSERT_TRUE(runOutcome(g, 0));
  EXPECT_EQ(d.luckyCountLevel, 5);
  EXPECT_EQ(d.luckyDestroyed, 1);
  auto tnt = g.named("tnt(Clone)");
  ASSERT_EQ(tnt.size(), 2u);
  // References instead of pointers, because both blocks are removed before the test ends and must
  // still be asked about then.
  std::vector<engine::ObjectRef> refs{tnt[0]->ref(), tnt[1]->ref()};
  // Fuses of 1.5..2 s: by 1.49 s neither has gone off.
  g.seconds(1.45);
  EXPECT_EQ(d.luckyDestroyed, 1);
  EXPECT_EQ(g.count("explosion(Clone)"), 0);
  std::vector<int> blasts;
  // Forty frames are about 0.67 s at 60 frames a second. Together with the 1.45 s above, that
  // passes the longest fuse of 2 s, so both must have gone off by then. The loop stops early once
  // the block and both TNT are counted, which makes 3.
  for (int i = 0; i < 40 && d.luckyDestroyed < 3; ++i) {
    g.frame();
    blasts.push_back(d.luckyDestroyed);
  }
  EXPECT_EQ(d.luckyDestroyed, 3);
  // Neither removed the other: both still there (hidden) until 3 s after their blast.
  EXPECT_TRUE(refs[0].get() && refs[1].get());
  // Longer than the 3 s for which an exploded block stays hidden, so by now both are gone.
  g.seconds(4);
  EXPECT_EQ(d.luckyDestroyed, 3) << "removal after the blast counts nothing more";
  EXPECT_FALSE(refs[0].get() || refs[1].get());
  EXPECT_LT(d.luckyDestroyed, d.luckyCountLevel) << "the other two lucky blocks still stand";
}

TEST(OutcomeTable, ZeroWidthAndZeroHeightClearsFindWhatCrossesTheLine) {
  {
    GameWorld g(19);
    g.frames(1);
    GameObject* block = luckyBlock(g, 2);
    // Copied now, since the block no longer exists when the surroundings are checked.
    Vec2 p = block->position().xy();
    breakLucky(g, 2);
    ASSERT_TRUE(runOutcome(g, 0));
    // This area has no width: it is a vertical line through the block, yet it must take the whole
    // dirt and grass blocks that it crosses.
    EXPECT_EQ(g.at("dirt(Clone)", {p.x, p.y - 1.6f}), nullptr);
    EXPECT_EQ(g.at("grass(Clone)", {p.x, p.y - 3.2f}), nullptr);
    // The neighbours on either side stay.
    EXPECT_NE(g.at("dirt(Clone)", {p.x - 1.6f, p.y - 1.6f}), nullptr);
    // The next columns are 1.6 away, so their edges lie 0.8 from the line and they must stay.
    EXPECT_NE(g.at("dirt(Clone)", {p.x + 1.6f, p.y - 1.6f}), nullptr);
    EXPECT_NE(g.at("grass(Clone)", {p.x + 1.6f, p.y - 3.2f}), nullptr);
  }
  {
    GameWorld g(28);
    g.frames(1);
    GameObject* block = luckyBlock(g, 2);
    Vec2 p = block->position().xy();
    breakLucky(g, 2);
    ASSERT_TRUE(runOutcome(g, 0));
    // The same with no height: a horizontal line that takes two ice blocks on either side of the
    // lucky block.
    for (float dx : {-3.2f, -1.6f, 1.6f, 3.2f}) EXPECT_EQ(g.at("ice(Clone)", {p.x + dx, p.y}), nullptr) << dx;
    // The rows directly above and below lie one cell off the line and must be untouched.
    for (float dy : {-1.6f, 1.6f})
      for (float dx : {-3.2f, 0.f, 3.2f}) EXPECT_NE(g.at("ice(Clone)", {p.x + dx, p.y + dy}), nullptr) << dx << "," << dy;
  }
}

TEST(OutcomeTable, LevelThirtyTargetCountIsEightAndItCompletesAtEight) {
  GameWorld g(30);
  g.frames(1);
  game::display& d = g.world();
  // The counter climbs with each block, so the value to wait past is read anew in each round: 0,
  // then 1, then 2.
  for (int n = 1; n <= 3; ++n) {
    int before = d.luckyDestroyed;
    breakLucky(g, n);
    ASSERT_TRUE(runOutcome(g, before));
  }
  // Three lucky blocks, one creeper, one zombie and three TNT blocks make 8. Just the lucky blocks
  // themselves have ended at this point.
  EXPECT_EQ(d.luckyCountLevel, 8);
  EXPECT_EQ(d.luckyDestroyed, 3);
  g.seconds(2.1);  // the creeper and every TNT have gone off
  // The zombie is enclosed in the shaft (unless it dropped out into the
  // kill zone, which ends it too); three hits end it.
  EXPECT_FALSE(d.levelCompletedUI.get()->activeSelf());
  // A hit needs the collider it came from, so the stick's own first one is passed in.
  engine::Collider* hand = g.scene().findAny("stick")->colliders().front();
  // If the zombie has already fallen out and been removed, the list is empty and no hits are
  // needed. The total below is the same either way.
  for (GameObject* z : g.named("zombi(Clone)"))
    for (int i = 0; i < 3; ++i) z->get<game::Zombi>()->minusHealthWithBounce(4, *hand, 1000);
  // Three blocks, the creeper, three TNT and the zombie: every target has ended exactly once.
  EXPECT_EQ(d.luckyDestroyed, 8);
  // The completed panel appears with a delay after the last target, so it is looked for 3.1 s
  // later.
  g.seconds(3.1);
  EXPECT_TRUE(d.levelCompletedUI.get()->activeSelf());
  g.seconds(4);
  EXPECT_EQ(d.luckyDestroyed, 8) << "no target counts twice";
}

TEST(OutcomeTable, APairWithoutARowMakesNothingButStillCounts) {
  // Two kinds of pair without a row: levels 2 and 27 exist but have no such block, while 31 and 0
  // lie outside the range of levels altogether.
  for (auto [level, number] : {std::pair{2, 3}, {27, 5}, {31, 1}, {0, 1}}) {
    SCOPED_TRACE(std::to_string(level) + "/" + std::to_string(number));
    GameWorld g(level);
    g.frames(1);
    game::display& d = g.world();
    size_t clones = g.clones().size();
    int count = d.luckyCountLevel;
    // Started directly at a fixed place, because no block with this number stands in the level to
    // be broken.
    d.startRoutine(d.waitAndCreateLuckyItem({0, 1.6f, 0}, number));
    ASSERT_TRUE(runOutcome(g, 0));
    EXPECT_EQ(g.clones().size(), clones);
    EXPECT_EQ(d.luckyCountLevel, count);
    // The count must rise even when nothing is made; otherwise a level with such a block could
    // never be completed.
    EXPECT_EQ(d.luckyDestroyed, 1);
  }
}

// Targets that a cleared area takes still end, each once, so the level can finish.
TEST(OutcomeTable, LuckyTargetsTakenByAClearedAreaAreCountedOnce) {
  GameWorld g(22);
  g.frames(1);
  game::display& d = g.world();
  const Vec3 pos = luckyBlock(g, 2)->position();
  // In the rectangle (-1.6, 0)..(4.8, -3.2): a TNT block and a spare lucky block, both tagged "block".
  d.createBlock(game::kinds::tnt, {pos.x + 3.2f, pos.y, 0});
  d.createBlock(game::kinds::luckyBlock, {pos.x + 1.6f, pos.y, 0});
  // Placing the two by hand leaves the target count alone, so the test raises it itself to keep it
  // in step with what can end.
  d.luckyCountLevel += 2;
  breakLucky(g, 2);
  ASSERT_TRUE(runOutcome(g, 0));
  g.frame();  // removals are counted at the end of their frame
  EXPECT_EQ(g.at("tnt(Clone)", {pos.x + 3.2f, pos.y}), nullptr);
  // One for the routine of the broken block and one each for the removed TNT and the spare lucky
  // block. The spare is counted without its outcome being played.
  EXPECT_EQ(d.luckyDestroyed, 3);
  // Longer than the longest fuse of 2 s, so a fuse still running after the removal would have
  // shown itself.
  g.seconds(3);
  EXPECT_EQ(d.luckyDestroyed, 3) << "the removed TNT never goes off";
  EXPECT_EQ(g.count("explosion(Clone)"), 0);
}
