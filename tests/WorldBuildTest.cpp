// The world manager's scene set-up and level build, through the real scene.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "platform/Render.h"
#include "support/GameFixture.h"
#include "world/Catalogue.h"
#include "world/LevelLayouts.h"
#include "world/LuckyBlock.h"

using testsupport::GameWorld;

namespace {

// What one level must contain once built. The trees column counts whole trees, not blocks; night
// means that the sun is hidden, and snow that the snow effect is active.
struct LevelCounts {
  int level;
  int ground;  // blocks of the ground rows (and row-1 extras), counted by hand from the level table
  int lucky;
  int trees;
  bool night;
  bool snow;
};

// Hand counts: e.g. level 16 row -1 is 12 stone2 (two in column -3) + 5 stone.
const LevelCounts kCounts[] = {
    {1, 18, 1, 0, false, false},  {2, 19, 2, 1, false, false},  {3, 20, 2, 0, false, false},
    {4, 20, 2, 0, false, false},  {5, 22, 2, 1, true, false},   {6, 24, 2, 3, false, false},
    {7, 28, 3, 1, false, false},  {8, 43, 3, 2, false, false},  {9, 31, 3, 1, false, false},
    {10, 32, 3, 1, true, false},  {11, 32, 3, 1, false, false}, {12, 32, 3, 0, true, false},
    {13, 32, 3, 3, false, false}, {14, 33, 3, 2, true, false},  {15, 33, 3, 3, false, false},
    {16, 32, 3, 2, true, false},  {17, 38, 3, 2, false, false}, {18, 38, 3, 2, false, true},
    {19, 37, 3, 2, true, false},  {20, 54, 4, 3, false, false}, {21, 54, 4, 3, true, false},
    {22, 54, 4, 3, false, false}, {23, 54, 4, 2, true, false},  {24, 54, 4, 2, false, false},
    {25, 54, 4, 3, false, false}, {26, 54, 4, 2, true, false},  {27, 54, 4, 3, false, false},
    {28, 47, 3, 2, false, false}, {29, 47, 3, 1, true, false},  {30, 47, 3, 2, false, false},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LevelCounts. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const LevelCounts& c, std::ostream* os) { *os << "level " << c.level; }

// Adds the leaves and both kinds of trunk. One tree gives 10: two trunk blocks, five leaves in the
// lower crown row and three in the upper.
int treeBlocks(GameWorld& g) { return g.count("leaves(Clone)") + g.count("wood(Clone)") + g.count("wood3(Clone)"); }

}  // namespace

class EveryLevel : public ::testing::TestWithParam<LevelCounts> {};

// Compares the built scene with the hand counts. Level 16, for example, must hold 32 ground
// blocks, 3 lucky blocks and 2 trees of 10 blocks, 55 clones in total.
TEST_P(EveryLevel, BuildsItsLayoutWithCountedLuckyBlocksAndLook) {
  const LevelCounts& c = GetParam();
  GameWorld g(c.level);
  g.frames(1);
  game::display& d = g.world();
  auto clones = g.clones();
  // No ground row uses a trunk or leaves template, so those are all trees.
  int lucky = g.count("luckyBlock(Clone)");
  int trees = treeBlocks(g);
  EXPECT_EQ(lucky, c.lucky);
  EXPECT_EQ(trees, 10 * c.trees);
  // The total catches blocks of a kind that is not counted separately, and blocks that are missing
  // from the ground.
  EXPECT_EQ(int(clones.size()), c.ground + c.lucky + 10 * c.trees);
  EXPECT_EQ(d.luckyCountLevel, c.lucky);
  EXPECT_EQ(d.luckyDestroyed, 0);
  EXPECT_EQ(d.globalItemSelected, 0);
  EXPECT_EQ(d.levelText.get()->get<engine::Text>()->text, "LEVEL " + std::to_string(c.level));
  EXPECT_EQ(!d.sun.get()->activeSelf(), c.night);
  EXPECT_EQ(d.snowParticle.get()->activeSelf(), c.snow);
  for (auto* o : clones) {
    EXPECT_EQ(o->parent(), d.blocksFolder.get()) << o->name();  // layouts create blocks only
    EXPECT_TRUE(o->activeInHierarchy());
  }
}

// Checks each lucky block against the layout entry with the same index, so the order of creation
// matters as well as the place. Numbers start at 1 while the layout index starts at 0.
TEST_P(EveryLevel, LuckyBlocksAreNumberedInLayoutOrderOnTheGrid) {
  const LevelCounts& c = GetParam();
  GameWorld g(c.level);
  g.frames(1);
  const game::Layout* layout = game::layoutFor(c.level);
  ASSERT_NE(layout, nullptr);
  auto lucky = g.named("luckyBlock(Clone)");
  ASSERT_EQ(lucky.size(), layout->lucky.size());
  for (size_t i = 0; i < lucky.size(); ++i) {
    EXPECT_EQ(lucky[i]->get<game::LuckyBlock>()->luckyNumber, int(i + 1));
    engine::Vec3 p = lucky[i]->position();
    // A cell is 1.6 units wide and high. On level 1 the block in column 4, row 1 belongs at x 6.4,
    // y 1.6; the tolerance absorbs float rounding.
    EXPECT_NEAR(p.x, 1.6f * layout->lucky[i].column, 1e-4);
    EXPECT_NEAR(p.y, 1.6f * layout->lucky[i].row, 1e-4);
    EXPECT_EQ(p.z, 0);
  }
}

// Names each case after its level, such as Level16, so a single level can be picked with a test
// filter.
INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, ::testing::ValuesIn(kCounts),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST(LevelLayouts, LuckyBlocksStandWhereTheTableSays) {
  // Columns of the lucky blocks, in number order (row 1; the shafts hide theirs).
  const std::map<int, std::vector<int>> kColumns{
      {1, {4}},         {2, {3, 6}},      {3, {2, 7}},        {4, {2, 7}},       {5, {4, 8}},
      {6, {4, 8}},      {7, {3, 7, 11}},  {8, {3, 7, 11}},    {9, {2, 5, 8}},    {10, {2, 5, 8}},
      {11, {2, 7, 12}}, {12, {3, 7, 11}}, {13, {3, 8, 13}},   {14, {3, 7, 11}},  {15, {3, 7, 11}},
      {16, {3, 8, 13}}, {17, {3, 8, 13}}, {18, {3, 8, 13}},   {19, {3, 8, 13}},  {20, {3, 9, 15, 21}},
      {27, {3, 9, 15, 21}}};
  // Compares the layout data with columns written out by hand, without building a scene. This
  // complements EveryLevel, which takes its expected positions from the layout itself and would
  // follow a wrong entry there.
  for (auto& [level, cols] : kColumns) {
    const game::Layout* l = game::layoutFor(level);
    ASSERT_EQ(l->lucky.size(), cols.size()) << level;
    for (size_t i = 0; i < cols.size(); ++i) {
      EXPECT_EQ(l->lucky[i].column, cols[i]) << "level " << level;
      EXPECT_EQ(l->lucky[i].row, 1) << "level " << level;
    }
  }
  // The shaft levels place their lucky blocks below ground, three rows apart.
  for (int level : {28, 29, 30}) {
    const game::Layout* l = game::layoutFor(level);
    ASSERT_EQ(l->lucky.size(), 3u);
    EXPECT_EQ(l->lucky[0].row, -1);
    EXPECT_EQ(l->lucky[1].row, -4);
    EXPECT_EQ(l->lucky[2].row, -7);
  }
}

TEST(LevelBuild, LevelOneGroundIsExactlyTheTable) {
  GameWorld g(1);
  g.frames(1);
  // Holds cells, not world positions. Dividing by 1.6 and rounding gives the cell; truncating
  // could turn a value just under 4 into 3. A set also merges duplicates, so it shows which cells
  // are filled but not how often.
  std::set<std::pair<int, int>> dirt, grass;
  for (auto* o : g.named("dirt(Clone)"))
    dirt.insert({int(std::lround(o->position().x / 1.6f)), int(std::lround(o->position().y / 1.6f))});
  for (auto* o : g.named("grass(Clone)"))
    grass.insert({int(std::lround(o->position().x / 1.6f)), int(std::lround(o->position().y / 1.6f))});
  std::set<std::pair<int, int>> wantDirt, wantGrass;
  // Ten dirt columns in row 0 and eight grass columns in row -1 make up the 18 ground blocks that
  // the count table gives for level 1.
  for (int k = -2; k <= 7; ++k) wantDirt.insert({k, 0});
  for (int k = -2; k <= 5; ++k) wantGrass.insert({k, -1});
  EXPECT_EQ(dirt, wantDirt);
  EXPECT_EQ(grass, wantGrass);
  ASSERT_NE(g.at("luckyBlock(Clone)", {6.4f, 1.6f}), nullptr);
}

TEST(LevelBuild, LevelSixteenHasTwoBlocksInOneCell) {
  GameWorld g(16);
  g.frames(1);
  int inCell = 0;
  // Column -3, row -1 lies at (-4.8, -1.6), hence the additions. Blocks are counted one by one
  // because a set of cells would hide the second one.
  for (auto* o : g.named("stone2(Clone)"))
    if (std::fabs(o->position().x + 4.8f) < 1e-3 && std::fabs(o->position().y + 1.6f) < 1e-3) ++inCell;
  EXPECT_EQ(inCell, 2);
}

TEST(LevelBuild, ShaftLevelsHideTheirLuckyBlocksAndKeepRowOneForTrees) {
  GameWorld g(28);
  g.frames(1);
  for (auto* o : g.clones()) {
    // Half a cell above row 0, so this picks out row 1 and everything higher without depending on
    // exact floats.
    if (o->position().y > 0.8f) {
      std::string n = o->name();
      EXPECT_TRUE(n == "wood(Clone)" || n == "leaves(Clone)") << n;
    }
  }
  // The same number as the ground count of level 28 in the table: the whole shaft is made of ice.
  EXPECT_EQ(g.count("ice(Clone)"), 47);
}

TEST(LevelBuild, TreesPutTrunkAndCrownAroundTheirFoot) {
  GameWorld g(9);  // one type-0 tree at column 4
  g.frames(1);
  // Column 4 times 1.6. The trunk fills rows 1 and 2, then the crown has five leaves in row 3 and
  // three in row 4, which gives the 8 counted at the end.
  const float x = 6.4f;
  EXPECT_NE(g.at("wood(Clone)", {x, 1.6f}), nullptr);
  EXPECT_NE(g.at("wood(Clone)", {x, 3.2f}), nullptr);
  for (int i = -2; i <= 2; ++i) EXPECT_NE(g.at("leaves(Clone)", {x + 1.6f * i, 4.8f}), nullptr) << i;
  for (int i = -1; i <= 1; ++i) EXPECT_NE(g.at("leaves(Clone)", {x + 1.6f * i, 6.4f}), nullptr) << i;
  EXPECT_EQ(g.count("leaves(Clone)"), 8);
}

TEST(LevelBuild, TypeOneTreesAndAnyOtherTypeUseThePaleTrunk) {
  GameWorld g(1);
  g.frames(1);
  int before = g.count("wood3(Clone)");
  // Type 5 gets the pale trunk just as type 1 does, while type 0 gets the ordinary one. Level 1
  // has no trees of its own, so the two wood blocks counted below can only come from the second
  // call.
  g.world().createTree({0, 8}, 5);
  g.world().createTree({8, 8}, 0);
  EXPECT_EQ(g.count("wood3(Clone)"), before + 2);
  EXPECT_EQ(g.count("wood(Clone)"), 2);
}

TEST(LevelBuild, WellIsTwoStoneColumnsAroundItsFluid) {
  GameWorld g(1);
  g.frames(1);
  // The flag selects the fluid in the centre cell: true gives lava and false gives water. The
  // stone stands one cell to either side, two blocks high.
  g.world().CreateBunar({0, 8}, true);
  g.world().CreateBunar({8, 8}, false);
  for (float cx : {0.f, 8.f})
    for (float dx : {-1.6f, 1.6f})
      for (float dy : {0.f, 1.6f}) EXPECT_NE(g.at("stone(Clone)", {cx + dx, 8 + dy}), nullptr) << cx << dx << dy;
  EXPECT_NE(g.at("lava(Clone)", {0, 8}), nullptr);
  EXPECT_NE(g.at("water(Clone)", {8, 8}), nullptr);
}

TEST(LevelBuild, SameLevelTwiceGivesTheSameBlocks) {
  // Keeps the order of the clones, so the comparison also fails when the same blocks are created
  // in another sequence. Exact float equality is fine because both sides come from the same
  // calculation.
  auto snapshot = [](GameWorld& g) {
    std::vector<std::tuple<std::string, float, float>> out;
    for (auto* o : g.clones()) out.emplace_back(o->name(), o->position().x, o->position().y);
    return out;
  };
  GameWorld a(17), b(17);
  a.frames(1);
  b.frames(1);
  EXPECT_EQ(snapshot(a), snapshot(b));
  // Loading the scene again in a running engine must match a fresh start: no blocks left over from
  // the first build, and none missing.
  a.engine().loadSceneNow("Staza1");
  a.frames(1);
  EXPECT_EQ(snapshot(a), snapshot(b));
}

// One state of the saved data. prepare changes the store handed to the new world, and the other
// fields say what the scene must make of it.
struct SetupCase {
  const char* what;
  std::function<void(engine::Store&)> prepare;
  int wantLevel;
  bool wantSound;
};

TEST(SceneSetUp, ReadsLevelAndSoundFromTheStore) {
  // Sound is on only for the value 1, so 2 counts as off. Numbers outside 1 to 30 go to the nearer
  // end, 7.4 becomes 7, and NaN or text falls back to level 1.
  const SetupCase cases[] = {
      {"no level key", [](engine::Store& s) { s.deleteKey("globalLevel"); }, 1, true},
      {"sound off", [](engine::Store& s) { s.setInt("sound", 0); }, 1, false},
      {"sound other than 1", [](engine::Store& s) { s.setInt("sound", 2); }, 1, false},
      // A stored number that names no level reads as the nearest one that exists.
      {"level 0", [](engine::Store& s) { s.setInt("globalLevel", 0); }, 1, true},
      {"level -5", [](engine::Store& s) { s.setInt("globalLevel", -5); }, 1, true},
      {"level 31", [](engine::Store& s) { s.setInt("globalLevel", 31); }, 30, true},
      {"level 1e9", [](engine::Store& s) { s.setInt("globalLevel", 1000000000); }, 30, true},
      {"level 7.4", [](engine::Store& s) { s.setFloat("globalLevel", 7.4f); }, 7, true},
      {"level 1e9 as a float", [](engine::Store& s) { s.setFloat("globalLevel", 1e9f); }, 30, true},
      {"level NaN", [](engine::Store& s) { s.setFloat("globalLevel", NAN); }, 1, true},
      {"level as text", [](engine::Store& s) { s.setString("globalLevel", "12"); }, 1, true},
  };
  for (const auto& c : cases) {
    GameWorld g(1, c.prepare);
    g.frames(2);
    game::display& d = g.world();
    EXPECT_EQ(d.globalLevel, c.wantLevel) << c.what;
    EXPECT_EQ(d.globalSound, c.wantSound) << c.what;
    EXPECT_EQ(d.levelText.get()->get<engine::Text>()->text, "LEVEL " + std::to_string(c.wantLevel)) << c.what;
    // The build has to use the corrected level too; a corrected label alone would leave the lucky
    // count wrong.
    EXPECT_EQ(d.luckyCountLevel, int(game::layoutFor(c.wantLevel)->lucky.size())) << c.what << ": a real level";
  }
}

TEST(SceneSetUp, PlayTimerAdvancesWithScaledTimeOnly) {
  GameWorld g(1);
  g.seconds(1);
  EXPECT_NEAR(g.world().scoreTimer, 1.0f, 0.02f);
  g.engine().setTimeScale(0);
  // With the time scale at 0 a second of frames adds nothing, so the timer stays near 1. The last
  // part puts the scale back to 1, so there only levelFinished can be holding the timer.
  g.seconds(1);
  EXPECT_NEAR(g.world().scoreTimer, 1.0f, 0.02f);
  g.engine().setTimeScale(1);
  g.world().levelFinished = true;
  g.seconds(1);
  EXPECT_NEAR(g.world().scoreTimer, 1.0f, 0.02f);
}

TEST(SceneSetUp, DragIndicatorFollowsThePointerOnlyWhileShown) {
  GameWorld g(1);
  g.frames(1);
  engine::GameObject* ind = g.world().movingIndicator.get();
  ASSERT_NE(ind, nullptr);
  // Drawn over the inventory screens, so it is a picture on the canvas.
  auto centre = [&] { return engine::uiRect(*ind, g.engine().screenSize()).center(); };
  const engine::Vec2 before = centre();
  // The indicator is still hidden here, so moving the pointer must leave it where it was.
  g.frame([&] { g.input().setPointerPosition({100, 100}); });
  EXPECT_EQ(centre(), before);
  ind->setActive(true);
  // Repeats the same pointer position, so the only change from the step above is that the
  // indicator is now shown.
  g.frame([&] { g.input().setPointerPosition({100, 100}); });
  EXPECT_NEAR(centre().x, 100, 1e-3);
  EXPECT_NEAR(centre().y, 100, 1e-3);
  g.frame([&] { g.input().setPointerPosition({731, 402}); });
  EXPECT_NEAR(centre().x, 731, 1e-3);
  EXPECT_NEAR(centre().y, 402, 1e-3);
  EXPECT_FALSE(ind->get<engine::Image>()->raycastTarget);  // never catches the drop itself
}

TEST(Catalogue, EveryKindHasItsTemplateNameTagAndBody) {
  GameWorld g(1);
  g.frames(1);
  game::display& d = g.world();
  ASSERT_EQ(d.blocks.size(), 61u);
  ASSERT_EQ(d.items.size(), 61u);
  for (const auto& k : game::catalogue()) {
    const engine::GameObject* b = d.blocks[size_t(k.index)];
    // These two indices are gaps: the lists keep an empty slot for each, so every other kind can
    // still be found at its own index.
    if (k.index == 11 || k.index == 36) {
      EXPECT_EQ(b, nullptr);
      EXPECT_EQ(d.items[size_t(k.index)], nullptr);
      continue;
    }
    ASSERT_NE(b, nullptr) << k.index;
    EXPECT_EQ(b->name(), k.blockName);
    EXPECT_FALSE(b->colliders().empty()) << b->name();
    if (k.form == game::Form::Creature) {
      EXPECT_NE(b->get<engine::Rigidbody>(), nullptr) << b->name();
    }
    // An item template is optional, but the lack of one must agree with the catalogue: a kind
    // without an item has no inventory name, and a kind with one is named after it with "Item"
    // added.
    if (const engine::GameObject* item = d.items[size_t(k.index)]) {
      EXPECT_EQ(item->name(), std::string(k.inventoryName) + "Item");
      EXPECT_NE(item->get<engine::Rigidbody>(), nullptr) << item->name();
      EXPECT_FALSE(item->colliders().empty());
    } else {
      EXPECT_EQ(k.inventoryName, nullptr) << k.index;
    }
  }
  EXPECT_EQ(d.blocks[0]->name(), "grass");
  EXPECT_EQ(d.blocks[12]->name(), "dirt");
  for (int food : {4, 5, 15, 20, 26, 45}) EXPECT_EQ(d.blocks[size_t(food)]->tag(), "hrana");
  EXPECT_EQ(d.blocks[29]->tag(), "weapon");
  EXPECT_NE(d.blocks[27]->get<game::LuckyBlock>(), nullptr);
}

TEST(Catalogue, CreatedCopiesFollowTheNamingAndFolderRules) {
  GameWorld g(1);
  g.frames(1);
  game::display& d = g.world();
  // Both copies come from index 3 and differ in name and parent: the block goes under the blocks
  // folder, while the item stays at the top level of the scene.
  engine::GameObject* block = d.createBlock(3, {0, 9.6f, 0});
  engine::GameObject* item = d.createItem(3, {1.6f, 9.6f, 0});
  ASSERT_TRUE(block && item);
  EXPECT_EQ(block->name(), "wood(Clone)");
  EXPECT_EQ(block->parent(), d.blocksFolder.get());
  EXPECT_EQ(item->name(), "woodItem(Clone)");
  EXPECT_EQ(item->parent(), nullptr);
  // An index without a template gives a null pointer instead of an object, so callers have to
  // check the result before they use it.
  EXPECT_EQ(d.createBlock(11, {0, 0, 0}), nullptr);
  EXPECT_EQ(d.createItem(36, {0, 0, 0}), nullptr);
  EXPECT_EQ(d.createItem(27, {0, 0, 0}), nullptr);  // the lucky block has no item
}

TEST(LookOfTheLevel, NightTintsTheSkyAndHidesTheSun) {
  // Level 5 is the first night level in the count table.
  GameWorld g(5);
  g.frames(1);
  auto* sky = g.world().bg.get()->get<engine::SpriteRenderer>();
  // Colour channels run from 0 to 1, so the sky tint of 43, 54, 65 is divided by 255 before
  // comparing.
  EXPECT_NEAR(sky->color.r, 43 / 255.f, 1e-4);
  EXPECT_NEAR(sky->color.g, 54 / 255.f, 1e-4);
  EXPECT_NEAR(sky->color.b, 65 / 255.f, 1e-4);
  EXPECT_FALSE(g.world().sun.get()->activeSelf());
}
