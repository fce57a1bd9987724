// The bot's grid and route search on plain values: a planner that keeps its
// buffers from plan to plan finds what a fresh one finds, over grids that
// grow and shrink, and the grid tells when a rebuild changed nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bot/Route.h"
#include "bot/Terrain.h"

namespace {

using bot::Cell;
using bot::Route;
using bot::Sight;
using bot::Terrain;
using bot::Thing;
using bot::ThingKind;

constexpr float kGrid = 1.6f;

// The id comes from the cell alone: block(3, 1) gets 1000 + 103 * 200 + 101 = 21701. It stays
// unique while rows keep within -100..99 and columns do not go below -100; two things in one cell
// share it, whatever their kind.
Thing block(int col, int row, const std::string& name = "stone", ThingKind kind = ThingKind::Block) {
  Thing t;
  t.id = uint32_t(1000 + (col + 100) * 200 + (row + 100));
  t.name = name;
  t.kind = kind;
  // Cells are centred on multiples of kGrid, so block(3, 1) has its centre at (4.8, 1.6) and
  // covers x 4.0 to 5.6 and y 0.8 to 2.4.
  t.centre = {col * kGrid, row * kGrid};
  t.lo = t.centre - bot::Vec2{kGrid / 2, kGrid / 2};
  t.hi = t.centre + bot::Vec2{kGrid / 2, kGrid / 2};
  // Every kind but Fire comes out solid, so a creature made here needs the flag cleared by its
  // caller.
  t.solid = kind != ThingKind::Fire;
  t.building = kind == ThingKind::Block;
  return t;
}

// Ground in row 0 from column -2 to `last` but for `holes`, the player standing in column 0, and what `more` adds.
Sight ground(int last, std::vector<int> holes = {}, std::vector<Thing> more = {}) {
  Sight s;
  s.inLevel = true;
  for (int col = -2; col <= last; ++col)
    if (std::find(holes.begin(), holes.end(), col) == holes.end()) s.things.push_back(block(col, 0));
  // Added after the ground, so the last of `more` is things.back(); the zombie test finds its
  // creature that way.
  for (Thing& t : more) s.things.push_back(t);
  s.player.present = true;
  // Row 0 blocks end at y 0.8, so a centre at 2.0 lies in row 1, over the ground.
  s.player.centre = {0, 2.0f};
  return s;
}

struct Grid {
  const char* name;
  Sight sight;
  int goalCol;
};

// The order matters: the last column goes 10, 12, 30, 6, 12, so a small grid follows the widest
// and anything left in a kept buffer could show. Each goalCol lies on the ground, clear of the
// holes.
std::vector<Grid> grids() {
  return {
      {"flat", ground(10), 8},
      {"a gap and a wall", ground(12, {4, 5}, {block(8, 1), block(8, 2)}), 10},
      {"wide, with a pit and fire", ground(30, {6, 7, 8}, {block(14, 1, "fire", ThingKind::Fire)}), 25},
      {"flat again, smaller", ground(6), 5},
      {"a step up", ground(12, {}, {block(3, 1), block(6, 1), block(6, 2)}), 9},
  };
}

void expectSameRoute(const Route& a, const Route& b) {
  ASSERT_EQ(a.found, b.found);
  EXPECT_EQ(a.cost, b.cost);
  EXPECT_EQ(a.end, b.end);
  EXPECT_EQ(a.blocksUsed, b.blocksUsed);
  // The loop indexes both lists by a's size, so a difference in length has to end the helper here.
  ASSERT_EQ(a.steps.size(), b.steps.size());
  for (size_t i = 0; i < a.steps.size(); ++i) {
    const bot::Step &x = a.steps[i], &y = b.steps[i];
    EXPECT_EQ(x.move, y.move) << "step " << i;
    EXPECT_EQ(x.from, y.from) << "step " << i;
    EXPECT_EQ(x.to, y.to) << "step " << i;
    EXPECT_EQ(x.place, y.place) << "step " << i;
    EXPECT_EQ(std::vector<Cell>(x.breaks.begin(), x.breaks.end()), std::vector<Cell>(y.breaks.begin(), y.breaks.end()))
        << "step " << i;
  }
}

TEST(BotPlanner, KeptFromPlanToPlanItFindsWhatAFreshOneFinds) {
  bot::Planner kept;
  Terrain terrain;
  // The second round plans the first grid again with buffers that have already served all the
  // others.
  for (int round = 0; round < 2; ++round)
    for (const Grid& g : grids())
      for (int blocks : {0, 3, 12}) {
        SCOPED_TRACE(std::string(g.name) + ", blocks " + std::to_string(blocks));
        // With 3 and 12 blocks the sight is that of the pass before, so the planner is asked again
        // over an unchanged grid with only its limit different.
        terrain.rebuild(g.sight);
        const Cell start = terrain.feetOf(g.sight.player);
        // Any cell from goalCol onwards is an end, with a value growing by 0.1 a row: row 1 gives
        // 0.1, row 3 gives 0.3.
        const auto goal = [&](Cell feet) -> std::optional<double> {
          if (feet.col < g.goalCol) return std::nullopt;
          return 0.1 * feet.row;
        };
        bot::RouteLimits limits;
        limits.blocks = blocks;
        const Route fresh = bot::planRoute(Terrain(g.sight), start, goal, limits);
        // Two routes that both failed would compare equal, so the fresh one must be found, even
        // with no blocks to place.
        EXPECT_TRUE(fresh.found);
        expectSameRoute(kept.plan(terrain, start, goal, limits), fresh);
      }
}

TEST(BotTerrain, ARebuildThatChangesNothingKeepsTheVersion) {
  const Sight flat = ground(10), gap = ground(10, {4}), taller = ground(10, {}, {block(3, 1)});
  Terrain t;
  t.rebuild(flat);
  const uint64_t first = t.version();
  t.rebuild(flat);
  EXPECT_EQ(t.version(), first) << "the same grid";
  t.rebuild(gap);
  const uint64_t second = t.version();
  EXPECT_NE(second, first) << "a block gone";
  t.rebuild(gap);
  EXPECT_EQ(t.version(), second);
  t.rebuild(taller);
  EXPECT_NE(t.version(), second) << "a block more, and the grid one row taller";
  const uint64_t third = t.version();
  t.rebuild(flat);
  // Compared with the version just before, not with `first`: the same grid coming back later still
  // counts as a change.
  EXPECT_NE(t.version(), third) << "back to the first grid: changed again";
  EXPECT_TRUE(t.floor({4, 0}));
}

// A zombie walking over the ground: the grid kept from frame to frame marks
// what one built afresh marks, and changes version only when it leaves a cell.
TEST(BotTerrain, ACreatureMovingMarksWhatAFreshGridMarks) {
  Thing zombie = block(3, 1, "zombi", ThingKind::Zombie);
  zombie.solid = false, zombie.building = false, zombie.loose = true;
  // Narrower than its cell: at x 4.8 the box runs from 4.4 to 5.2, inside column 3, so a small
  // step need not touch the next column.
  zombie.lo = zombie.centre - bot::Vec2{0.4f, 0.8f};
  zombie.hi = zombie.centre + bot::Vec2{0.4f, 0.8f};
  const auto at = [&](float x) {
    Sight s = ground(10, {}, {zombie});
    Thing& z = s.things.back();
    // Taken before the centre moves, then applied to centre and both corners alike. The sight
    // holds a copy of the zombie, so x is absolute and steps do not add up.
    const bot::Vec2 step{x - z.centre.x, 0};
    z.centre = z.centre + step, z.lo = z.lo + step, z.hi = z.hi + step;
    return s;
  };
  Terrain kept;
  uint64_t version = 0;
  // The flag says whether the version must change. 4.8 to 4.9 stays in column 3 (4.0 to 5.6), 6.4
  // is column 4, 8.0 and 8.1 are column 5, and the last entry returns to column 3. The first is
  // true because the version starts from 0 here.
  for (const auto& [x, moves] : std::vector<std::pair<float, bool>>{{4.8f, true}, {4.9f, false}, {6.4f, true}, {8.0f, true}, {8.1f, false}, {4.8f, true}}) {
    const Sight s = at(x);
    kept.rebuild(s);
    const Terrain fresh(s);
    EXPECT_EQ(kept.version() != version, moves) << "zombie at x=" << x;
    version = kept.version();
    // All the ground's columns are checked, not just the zombie's, so a mark left behind in a cell
    // it has quitted fails too.
    for (int col = -2; col <= 10; ++col)
      for (int row = 0; row <= 3; ++row) {
        EXPECT_EQ(kept.at({col, row}).creature, fresh.at({col, row}).creature) << "x=" << x << " cell " << col << "," << row;
        EXPECT_EQ(kept.solid({col, row}), fresh.solid({col, row}));
      }
  }
}

}  // namespace
