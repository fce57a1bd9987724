// Saplings growing into trees, crops ripening, leaves dropping fruit, and
// water making stone beside lava.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/Dump.h"
#include "nature/carrot.h"
#include "nature/drvoLisce.h"
#include "nature/psenica.h"
#include "platform/Render.h"
#include "support/GameFixture.h"
#include "support/Within.h"
#include "world/Catalogue.h"
#include "world/LevelLayouts.h"

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using testsupport::expectWithin;
using testsupport::GameWorld;
using testsupport::kNoLevel;
namespace kinds = game::kinds;

namespace {

// Each test builds a Garden, puts blocks into it cell by cell, steps the engine and then looks
// with blockAt() for what should have appeared at an exact spot. Expected places are worked out in
// whole cells by offsetFrom(), and many cases share one scene by standing several columns apart.
// Growth times are differences of the engine's clock from a t0 read before the frame loop starts.
// A block that may vanish during the run is held through an ObjectRef, whose get() turns null once
// the object is gone, and that is how the loops notice the change.
constexpr float kCell = game::kGrid;

struct Garden {
  // The seed is fixed by default, so the random waits repeat from run to run.
  explicit Garden(bool sound = true, uint64_t seed = 1) : g(kNoLevel, GameWorld::withSound(sound), seed) {}
  game::display& world() { return g.world(); }
  double time() { return g.engine().time().time; }
  GameObject* block(int kind, Vec2 at) { return world().createBlock(kind, {at.x, at.y, 0}); }
  // The tolerance of 0.01 accepts only a block centred on the spot, never one in a neighbouring
  // cell. The result is null when nothing matches, so it can be used as a yes or no.
  GameObject* blockAt(const char* name, Vec2 at) { return g.at(name, at, 0.01f); }
  GameWorld g;
};

struct Offset {
  int column, row;  // in cells from the sapling (or the water)
};

// Rows count upwards: {-2, 2} is two cells to the left of the origin and two above it.
Vec2 offsetFrom(Vec2 origin, Offset o) { return {origin.x + float(o.column) * kCell, origin.y + float(o.row) * kCell}; }

}  // namespace

// What grows depends only on the cells around the sapling. Each case stands
// apart on one grass floor; every sapling keeps its own random wait.
TEST(Growth, ASaplingGrowsTheTreeItsNeighbourhoodLeavesRoomFor) {
  struct Case {
    const char* what;
    std::vector<Offset> taken;   // stones put there first
    std::vector<Offset> leaves;  // the crown that must grow
  };
  // Five leaves in row 2 and three in row 3, centred over a trunk that fills rows 0 and 1.
  const std::vector<Offset> fullCrown{{-2, 2}, {-1, 2}, {0, 2}, {1, 2}, {2, 2}, {-1, 3}, {0, 3}, {1, 3}};
  // A taken crown cell costs exactly its own leaf: one stone at {-2, 2} leaves 7 of 8, two at {0,
  // 3} and {2, 2} leave 6. Stones at {2, 3} and {-2, 3} lie outside the crown, so all 8 leaves
  // still grow.
  const Case cases[] = {
      {"open ground", {}, fullCrown},
      {"the crown's lower left taken", {{-2, 2}}, {{-1, 2}, {0, 2}, {1, 2}, {2, 2}, {-1, 3}, {0, 3}, {1, 3}}},
      {"top middle and lower right taken", {{0, 3}, {2, 2}}, {{-2, 2}, {-1, 2}, {0, 2}, {1, 2}, {-1, 3}, {1, 3}}},
      {"a top corner taken", {{2, 3}, {-2, 3}}, fullCrown},
      {"beside the trunk taken", {{1, 0}, {-1, 1}}, fullCrown},
  };
  Garden gd;
  gd.g.layFloor(kinds::grass, -30, 30);
  const double t0 = gd.time();
  // The pointer into cases stays valid because that array outlives the list. The checked flag
  // makes checkTree run once for each sapling.
  struct Planted {
    const Case* c;
    Vec2 at;
    engine::ObjectRef sapling;
    bool checked = false;
  };
  std::vector<Planted> planted;
  int column = -28;  // the player at column 0 stays clear of every case
  for (const Case& c : cases) {
    const Vec2 at{game::cellCoord(column), game::cellCoord(1)};
    for (Offset o : c.taken) gd.block(kinds::stone, offsetFrom(at, o));
    planted.push_back({&c, at, gd.block(kinds::grana, at)->ref()});
    // A crown reaches two columns to each side, so with a step of 8 the one at -28 ends at -26 and
    // the next begins at -22. The count in checkTree looks three columns out and still meets no
    // neighbour.
    column += 8;
  }
  // A sapling under a stone never grows while the stone stands.
  const Vec2 coveredAt{game::cellCoord(column), game::cellCoord(1)};
  // This is the cell of the upper trunk block. A stone here holds back the whole tree, while one
  // in the crown only costs a leaf.
  GameObject* cover = gd.block(kinds::stone, offsetFrom(coveredAt, {0, 1}));
  engine::ObjectRef covered = gd.block(kinds::grana, coveredAt)->ref();

  // Runs in the very frame in which the sapling is found gone, so the clock still gives its growth
  // time to within a frame.
  auto checkTree = [&](Planted& p) {
    SCOPED_TRACE(p.c->what);
    p.checked = true;
    expectWithin(gd.time() - t0, 80, 150, "growth time");
    EXPECT_TRUE(gd.blockAt("wood(Clone)", p.at)) << "trunk in the sapling's own cell";
    EXPECT_TRUE(gd.blockAt("wood(Clone)", offsetFrom(p.at, {0, 1})));
    for (Offset o : p.c->taken) EXPECT_TRUE(gd.blockAt("stone(Clone)", offsetFrom(p.at, o))) << "left untouched";
    int leaves = 0;
    // Counting every leaf in a window wider and higher than the crown catches extra ones. Together
    // with the loop below, which looks at each expected cell, it proves the crown exact.
    for (int col = -3; col <= 3; ++col)
      for (int row = 0; row <= 4; ++row)
        if (gd.blockAt("leaves(Clone)", offsetFrom(p.at, {col, row}))) ++leaves;
    EXPECT_EQ(leaves, int(p.c->leaves.size()));
    for (Offset o : p.c->leaves)
      EXPECT_TRUE(gd.blockAt("leaves(Clone)", offsetFrom(p.at, o))) << o.column << "," << o.row;
    // Wood is looked up by name across the scene, so the distance test narrows it to blocks near
    // this sapling.
    for (GameObject* w : gd.g.named("wood(Clone)"))
      if (engine::distance(w->position().xy(), p.at) < 5) {
        EXPECT_EQ(w->parent(), gd.world().blocksFolder.get());
      }
  };
  // 151 s at 60 frames a second, one second past the latest allowed time, so that a tree growing
  // at 150 s is still seen.
  for (int i = 0; i < 151 * 60; ++i) {
    gd.g.frame();
    for (Planted& p : planted) {
      if (!p.checked && !p.sapling.get()) checkTree(p);
      if (gd.time() - t0 < 80) {
        EXPECT_TRUE(p.sapling.get()) << "not before 80 s";
      }
    }
  }
  // Without this a sapling that never grew would skip checkTree and go unnoticed.
  for (const Planted& p : planted) EXPECT_TRUE(p.checked) << p.c->what << " grew by 150 s";
  ASSERT_TRUE(covered.get()) << "a sapling under a stone waits";
  EXPECT_FALSE(gd.blockAt("wood(Clone)", coveredAt));
  // Once the cell above is free, a later try grows it.
  gd.g.scene().destroy(*cover);
  // The time allowed covers one more full wait, since the stone may go just after a failed try.
  ASSERT_TRUE(gd.g.runUntil([&] { return !covered.get(); }, 151 * 60));
  EXPECT_TRUE(gd.blockAt("wood(Clone)", coveredAt));
  EXPECT_TRUE(gd.blockAt("wood(Clone)", offsetFrom(coveredAt, {0, 1})));
  EXPECT_TRUE(gd.blockAt("leaves(Clone)", offsetFrom(coveredAt, {0, 3})));
}

TEST(Growth, CarrotsAndWheatRipenOnceBetweenFiftyFiveAndAHundredSeconds) {
  Garden gd;
  gd.g.layFloor(kinds::grass, -20, 20);
  // The pointer to the common base Crop lets one loop check carrots and wheat alike. A ripenedAt
  // of -1 means not ripe yet.
  struct Plant {
    GameObject* object;
    game::Crop* crop;
    engine::SpritePtr ripe;
    double ripenedAt = -1;
  };
  std::vector<Plant> plants;
  game::display& d = gd.world();
  // Carrots take columns -10 to -4 and wheat 2 to 8, every second one, which leaves column 0 to
  // the player.
  for (int i = 0; i < 4; ++i) {
    GameObject* c = gd.block(kinds::carrot, {game::cellCoord(-10 + 2 * i), game::cellCoord(1)});
    GameObject* w = gd.block(kinds::psenica, {game::cellCoord(2 + 2 * i), game::cellCoord(1)});
    plants.push_back({c, c->get<game::carrot>(), d.carrotSprite[1]});
    plants.push_back({w, w->get<game::psenica>(), d.psenicaSprite[1]});
  }
  const double t0 = gd.time();
  for (const Plant& p : plants) {
    ASSERT_TRUE(p.crop);
    EXPECT_FALSE(p.crop->grow);
    EXPECT_NE(p.object->get<engine::SpriteRenderer>()->sprite, p.ripe);
  }
  EXPECT_NE(game::snapshot(gd.g.engine()).find("\"name\":\"carrot(Clone)\""), std::string::npos);
  // The same kind of search is repeated after the run, where no unripe crop may be left in the
  // dump.
  EXPECT_NE(game::snapshot(gd.g.engine()).find("\"folder\":true,\"grow\":false"), std::string::npos);
  // The run goes on 30 s past the latest ripening time, so a plant that fell back to unripe would
  // fail the final loop.
  for (int i = 0; i < 130 * 60; ++i) {
    gd.g.frame();
    for (Plant& p : plants) {
      const bool ripeLook = p.object->get<engine::SpriteRenderer>()->sprite == p.ripe;
      EXPECT_EQ(ripeLook, p.crop->grow) << "look and flag change together";
      // The sign test keeps the first ripe frame; later frames must not overwrite it.
      if (p.crop->grow && p.ripenedAt < 0) p.ripenedAt = gd.time() - t0;
    }
  }
  for (const Plant& p : plants) {
    EXPECT_TRUE(p.crop->grow) << p.object->name();
    expectWithin(p.ripenedAt, 55, 100, p.object->name());
  }
  EXPECT_EQ(game::snapshot(gd.g.engine()).find("\"grow\":false"), std::string::npos);
}

TEST(Growth, OneLeavesBlockInFourTurnsIntoFruitHalfAUnitBelowThenVanishes) {
  Garden gd(true, 11);
  // Position and g are copied when the block is placed, because the block itself is gone by the
  // time they are compared.
  struct Leaf {
    engine::ObjectRef ref;
    Vec2 at;
    int g;
    bool gone = false;
  };
  std::vector<Leaf> leaves;
  // A hanging row with nothing below: the fruit falls away.
  for (int i = 0; i < 240; ++i) {
    const Vec2 at{game::cellCoord(-120 + i), game::cellCoord(12)};
    GameObject* o = gd.block(kinds::leaves, at);
    leaves.push_back({o->ref(), at, o->get<game::drvoLisce>()->g});
  }
  const double t0 = gd.time();
  int bearing = 0, golden = 0, fruit = 0;
  // Two seconds longer than the latest fruit time of 129 s.
  for (int i = 0; i < 131 * 60; ++i) {
    gd.g.frame();
    for (Leaf& l : leaves) {
      if (l.gone || l.ref.get()) continue;
      l.gone = true;
      const double after = gd.time() - t0;
      expectWithin(after, 50, 129, "fruit time");
      // The change may be seen up to one frame off a whole second: 50.01 s passes, 50.5 s does
      // not.
      EXPECT_LE(std::fabs(after - std::round(after)), testsupport::kFrameSeconds + 1e-6) << "whole seconds";
      const Vec2 below{l.at.x, l.at.y - 0.5f};
      GameObject* gold = gd.g.at("appleGoldenItem(Clone)", below, 0.01f);
      GameObject* red = gd.g.at("appleItem(Clone)", below, 0.01f);
      EXPECT_TRUE(gold || red) << "fruit where the leaves hung";
      if (gold) ++golden;
      if (gold || red) ++fruit;
      // With no fruit found both sides are null and this passes; the check above has already
      // reported that case.
      EXPECT_EQ((gold ? gold : red) ? (gold ? gold : red)->parent() : nullptr, nullptr) << "a loose item";
    }
  }
  for (const Leaf& l : leaves) {
    EXPECT_GE(l.g, 0);
    EXPECT_LE(l.g, 3);
    // The equality works both ways: a block with another draw that vanished fails, and so does one
    // with 1 that stayed.
    EXPECT_EQ(l.gone, l.g == 1) << "exactly the blocks that drew 1 turn into fruit";
    if (l.g == 1) ++bearing;
  }
  EXPECT_EQ(fruit, bearing);
  // A quarter of 240 is 60, so 41 to 79 fruit-bearing blocks are accepted.
  EXPECT_GT(bearing, 240 / 4 - 20);
  EXPECT_LT(bearing, 240 / 4 + 20);
  EXPECT_GT(golden, 2);
  EXPECT_LT(golden, bearing / 2);
}

// Water looks once, when it appears, for lava within 2.5; stone forms only
// where the point halfway between them is free.
TEST(Growth, WaterBesideLavaMakesStoneOnlyTwoCellsApartInARow) {
  struct Case {
    const char* what;
    Offset lava;
    bool lavaFirst;
    bool stone;
  };
  // Only the first two cases expect a stone, which is where the totals of 2 below come from. Later
  // steps also pick these two by index, so they must stay first.
  const Case cases[] = {
      {"two right, gap between", {2, 0}, true, true},
      {"two left, gap between", {-2, 0}, true, true},
      {"beside, right", {1, 0}, true, false},
      {"beside, left", {-1, 0}, true, false},
      {"above", {0, 1}, true, false},
      {"below", {0, -1}, true, false},
      {"two above", {0, 2}, true, false},
      {"two below", {0, -2}, true, false},
      {"diagonal", {1, 1}, true, false},
      {"two right, lava added after", {2, 0}, false, false},
  };
  // Sound may change only the number of clips played; the stones must form the same way with it
  // off.
  for (bool sound : {true, false}) {
    SCOPED_TRACE(sound ? "sound on" : "sound off");
    Garden gd(sound);
    struct Placed {
      const Case* c;
      Vec2 water, between;
      engine::ObjectRef lava;
    };
    std::vector<Placed> placed;
    int column = -40;
    for (const Case& c : cases) {
      const Vec2 w{game::cellCoord(column), game::cellCoord(10)};
      const Vec2 l = offsetFrom(w, c.lava);
      GameObject* lava = nullptr;
      // The order of creation is what the last case tests: water that appears before the lava
      // misses it.
      if (c.lavaFirst) lava = gd.block(kinds::lava, l);
      gd.block(kinds::water, w);
      if (!c.lavaFirst) lava = gd.block(kinds::lava, l);
      // The height is the water's own, not the midpoint. For lava straight above or below, this is
      // therefore the water's cell, and a stone elsewhere is caught by the total count instead.
      placed.push_back({&c, w, {(w.x + l.x) / 2, w.y}, lava->ref()});
      column += 8;
    }
    // Clips are compared as a difference, so any played before this point don't matter.
    const int clips = gd.g.plays(7);
    gd.g.seconds(2.95);
    EXPECT_EQ(gd.g.count("stone(Clone)"), 0) << "nothing before 3 s";
    // Brings the total to 3.05 s, just past the moment the stone is due.
    gd.g.seconds(0.1);
    for (const Placed& p : placed) EXPECT_EQ(gd.blockAt("stone(Clone)", p.between) != nullptr, p.c->stone) << p.c->what;
    EXPECT_EQ(gd.g.count("stone(Clone)"), 2);
    EXPECT_EQ(gd.g.plays(7) - clips, sound ? 2 : 0);
    GameObject* stone = gd.blockAt("stone(Clone)", placed[0].between);
    ASSERT_TRUE(stone);
    EXPECT_EQ(stone->parent(), gd.world().blocksFolder.get());
    // A standing stone keeps its cell taken: no second one there.
    gd.g.seconds(6);
    EXPECT_EQ(gd.g.count("stone(Clone)"), 2);
    // Broken while the lava is there: back within 3 s.
    gd.g.scene().destroy(*stone);
    // 181 frames are 3 s and one frame, enough for the next turn of the repeating check.
    ASSERT_TRUE(gd.g.runUntil([&] { return gd.blockAt("stone(Clone)", placed[0].between); }, 3 * 60 + 1));
    // Lava gone: its routine ends, and the stone never comes back.
    const size_t routines = gd.g.scene().routineCount();
    gd.g.scene().destroy(*placed[0].lava.get());
    gd.g.scene().destroy(*gd.blockAt("stone(Clone)", placed[0].between));
    // Long enough for two more turns of 3 s, so a routine still running would have put the stone
    // back.
    gd.g.seconds(6.1);
    EXPECT_FALSE(gd.blockAt("stone(Clone)", placed[0].between));
    EXPECT_EQ(gd.g.scene().routineCount(), routines - 1);
    // The water broken: its routine goes with it, though the lava stays.
    gd.g.scene().destroy(*gd.blockAt("water(Clone)", placed[1].water));
    gd.g.scene().destroy(*gd.blockAt("stone(Clone)", placed[1].between));
    gd.g.seconds(6.1);
    EXPECT_TRUE(placed[1].lava.get());
    EXPECT_FALSE(gd.blockAt("stone(Clone)", placed[1].between));
    // Both stone-making routines have now ended, one through its lava and one through its water.
    EXPECT_EQ(gd.g.scene().routineCount(), routines - 2);
  }
}
