// Whole runs of the real program driven by --script, read back from --dump:
// level 2 won by fighting the spawner's zombie, and a torch crafted from
// gathered wood at a crafting table the player placed.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/Program.h"

using nlohmann::json;

namespace {

// One snapshot: its object lines, its UI lines and its state.
struct Snapshot {
  // Objects, ui and state of one snapshot come from consecutive dump lines. A line goes into
  // objects when it has neither a "state" nor a "ui" key, and dump order is kept.
  std::vector<json> objects;
  std::vector<json> ui;
  json state;

  // Returns copies of every match in dump order, or an empty vector, so a size of 0 checks
  // absence. The const operator[] needs the key to exist, so each object line must carry "name".
  std::vector<json> named(const std::string& name) const {
    std::vector<json> out;
    for (const json& o : objects)
      if (o["name"] == name) out.push_back(o);
    return out;
  }
  // The first match wins. No match gives a null json, and indexing that by key gives null again,
  // so a missing widget fails the caller's comparison instead of throwing.
  json uiNamed(const std::string& name) const {
    for (const json& u : ui)
      if (u["ui"] == name) return u;
    return json();
  }
};

// A state line ends its snapshot, so there is always one open at the back to collect lines. With
// two dumps the vector grows 1, 2, 3 and the last is dropped, leaving 2; an empty dump gives 0.
std::vector<Snapshot> snapshots(const std::string& dump) {
  std::vector<Snapshot> out(1);
  std::istringstream in(dump);
  for (std::string line; std::getline(in, line);) {
    // Throws on anything that is not JSON, a blank line included, so stray text on the program's
    // standard output fails the test.
    json j = json::parse(line);
    if (j.contains("state")) {
      // Must come before emplace_back, which makes back() the next snapshot.
      out.back().state = j["state"];
      out.emplace_back();
    } else {
      (j.contains("ui") ? out.back().ui : out.back().objects).push_back(j);
    }
  }
  out.pop_back();
  return out;
}

std::vector<Snapshot> play(const std::string& script, int level) {
  testsupport::Program p;
  const auto r = p.run({"--headless", "--level", std::to_string(level), "--seed", "7", "--script",
                        p.write("run.txt", script), "--dump", "-", "--store", p.path("store.sqlite")});
  // EXPECT rather than ASSERT, because ASSERT returns without a value and this function returns
  // one. After a bad exit the output is still parsed, and the callers' size checks stop them.
  EXPECT_EQ(r.status, 0) << r.err;
  return snapshots(r.out);
}

}  // namespace

TEST(ScriptedInventoryRun, LevelTwoIsWonByBreakingTheSpawnerAndFightingItsZombie) {
  const std::vector<Snapshot> s = play(
      "t=0 joy 1 0\n"
      "t=0.2 joy 0 0\n"
      "t=0.5 tapworld 4.8 1.6      # lucky block 1: a spawner, its first zombie above it\n"
      "t=1.5 dump\n"
      "t=1.6 press attackButton\n"
      "t=1.7 dump                  # mid-swing\n"
      "t=2.0 press attackButton\n"
      "t=2.4 press attackButton\n"
      "t=2.8 press attackButton\n"
      "t=3.2 press attackButton\n"
      "t=3.5 dump\n"
      "t=3.6 tapworld 4.8 1.6      # the spawner, before its second zombie\n"
      "t=4.0 joy 1 0\n"
      "t=4.7 joy 0 0\n"
      "t=4.8 tapworld 9.6 1.6      # lucky block 2: water\n"
      "t=9 dump\n",
      2);
  // One snapshot per dump line, at 1.5, 1.7, 3.5 and 9. ASSERT ends the test here, before s[0] to
  // s[3] are indexed out of range.
  ASSERT_EQ(s.size(), 4u);
  ASSERT_EQ(s[0].named("zombi(Clone)").size(), 1u);
  EXPECT_EQ(s[0].named("spawner(Clone)").size(), 1u);
  EXPECT_EQ(s[0].state["luckyCountLevel"], 3);  // two lucky blocks and the zombie
  const json stick = s[1].named("stick").at(0);
  EXPECT_EQ(stick["attack"], true);
  EXPECT_EQ(s[2].named("zombi(Clone)").at(0)["active"], false);  // dead, its remains about to go
  // The first lucky block and the zombie; the second block is not tapped until 4.8.
  EXPECT_EQ(s[2].state["luckyDestroyed"], 2);
  EXPECT_EQ(s[3].named("spawner(Clone)").size(), 0u);
  // Still 3, so nothing has added a target since the first snapshot. The second lucky block then
  // brings the destroyed count to 3 of 3, which finishes the level.
  EXPECT_EQ(s[3].state["luckyCountLevel"], 3);
  EXPECT_EQ(s[3].state["luckyDestroyed"], 3);
  EXPECT_EQ(s[3].state["levelFinished"], true);
  EXPECT_EQ(s[3].state["live"], true);
}

TEST(ScriptedInventoryRun, ATorchIsCraftedFromGatheredWoodAtAPlacedCraftingTable) {
  const std::vector<Snapshot> s = play(
      "t=0 give 10 1               # a crafting table into slot 1\n"
      "t=0.5 tapworld 3.2 1.6      # placed two columns right\n"
      "t=0.8 tapworld -1.6 1.6     # the tree's trunk, lower block\n"
      "t=1.0 tapworld -1.6 3.2     # and upper block\n"
      "t=1.6 joy -1 0              # pick the two wood up\n"
      "t=2.0 joy 1 0\n"
      "t=2.65 joy 0 0\n"
      "t=3.0 press inventoryButton\n"
      "t=3.2 dump\n"
      "t=3.3 press invBut4         # a torch for one wood\n"
      "t=3.5 dump\n"
      "t=3.6 drag invButton2 invButton10  # the torch into the long inventory\n"
      "t=3.8 dump\n",
      2);
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[0].named("craftingTable(Clone)").size(), 1u);
  EXPECT_EQ(s[0].named("wood(Clone)").size(), 0u);
  EXPECT_EQ(s[0].uiNamed("CraftingInventory")["active"], true);
  EXPECT_EQ(s[0].uiNamed("invButton1")["text"], "2");
  EXPECT_EQ(s[0].uiNamed("invButton1")["picture"], 3);
  // Two wood at one per torch makes two; after one is crafted the label drops to x1.
  EXPECT_EQ(s[0].uiNamed("invBut4")["text"], "x2");
  EXPECT_EQ(s[0].uiNamed("invBut2")["alpha"], 0.3);  // a chest needs more wood
  const std::string inventory = s[1].state["inventory"];
  // Slots read name|count|item number, joined by slashes. The 26 characters are 9 for wood, 10 for
  // torch and 7 of the empty third slot; later slots are not compared.
  EXPECT_EQ(inventory.substr(0, 26), "wood|1|3/torch|1|9/null|0|");
  EXPECT_EQ(s[1].uiNamed("invButton2")["picture"], 9);
  EXPECT_EQ(s[1].uiNamed("invBut4")["text"], "x1");
  // Clip numbers since the previous snapshot: placing (2), breaking (3) and
  // two pick-ups (12) before the first; crafting itself is silent.
  const std::vector<int> before = s[0].state["sounds"];
  EXPECT_EQ(std::count(before.begin(), before.end(), 2), 1);
  EXPECT_EQ(std::count(before.begin(), before.end(), 3), 2);
  EXPECT_EQ(std::count(before.begin(), before.end(), 12), 2);
  // The list restarts at each snapshot, so the clips counted above do not show up again here.
  EXPECT_EQ(s[1].state["sounds"], json::array());
  EXPECT_EQ(s[2].uiNamed("invButton2")["picture"], -1);
  EXPECT_EQ(s[2].uiNamed("invButton10")["picture"], 9);
  EXPECT_EQ(s[2].uiNamed("invButton10")["text"], "1");
  EXPECT_EQ(std::string(s[2].state["inventory"]).substr(0, 24), "wood|1|3/null|0|0/null|0");
}

TEST(ScriptedInventoryRun, SpawnAndGiveSetUpASituationTheDumpShows) {
  const std::vector<Snapshot> s = play(
      "t=0 spawn block 1 3.2 6.4   # the level's first chest: its preset\n"
      "t=0 spawn block 1 6.4 6.4\n"
      "t=0 spawn item 4 0 8\n"
      "t=0 give 29 2\n"
      "t=0.1 dump\n",
      18);
  ASSERT_EQ(s.size(), 1u);
  const auto chests = s[0].named("chest(Clone)");
  ASSERT_EQ(chests.size(), 2u);
  std::string empty;
  // Twelve empty slots after the two written out below make 14 per chest. Each carries its own
  // leading slash, so they append directly.
  for (int i = 0; i < 12; ++i) empty += "/null|0|0";
  EXPECT_EQ(chests[0]["slots"], "bread|1|20/torch|2|9" + empty);
  EXPECT_EQ(chests[1]["slots"], "null|0|0/null|0|0" + empty);
  EXPECT_EQ(chests[0]["folder"], true);
  const json apple = s[0].named("appleItem(Clone)").at(0);
  EXPECT_EQ(apple["folder"], false);
  EXPECT_EQ(apple["vx"], 0.0);
  EXPECT_LT(apple["vy"].get<double>(), 0.0);  // falling
  EXPECT_FALSE(chests[0].contains("vx"));      // a static block has no velocity
  // The 17th character is the n of an empty second slot. Including the slash before it pins the
  // item number to exactly 29.
  EXPECT_EQ(std::string(s[0].state["inventory"]).substr(0, 17), "stoneSword|2|29/n");
  EXPECT_EQ(s[0].state["sounds"], json::array());  // given silently
}

TEST(ScriptedInventoryRun, SpawningOutsideALevelStopsTheRunWithItsLine) {
  testsupport::Program p;
  const auto r = p.run({"--headless", "--scene", "Menu", "--script", p.write("run.txt", "t=0 spawn item 4 0 0\n"),
                        "--store", p.path("store.sqlite")});
  EXPECT_EQ(r.status, 2);
  // Script lines count from 1. Searching for a substring lets the message have a path before the
  // file name.
  EXPECT_NE(r.err.find("run.txt:1: there is no level to spawn into"), std::string::npos) << r.err;
}

TEST(ScriptedInventoryRun, ASpawnedLuckyBlockIsNumberedAfterTheLevelsAndCounted) {
  const std::vector<Snapshot> s = play("t=0 spawn block 27 -1.6 1.6\nt=0 spawn block 27 -3.2 1.6\nt=0.1 dump\n", 1);
  ASSERT_EQ(s.size(), 1u);
  auto lucky = s[0].named("luckyBlock(Clone)");
  ASSERT_EQ(lucky.size(), 3u);
  std::map<double, int> numberAt;  // by x: the level's own at 6.4, then the two spawned
  for (const json& l : lucky) numberAt[l["x"].get<double>()] = l["lucky"];
  // Keying by x makes the check independent of dump order. Two blocks at one x would collapse into
  // a single entry and fail the comparison.
  EXPECT_EQ(numberAt, (std::map<double, int>{{6.4, 1}, {-1.6, 2}, {-3.2, 3}}));
  EXPECT_EQ(s[0].state["luckyCountLevel"], 3);
}

// A spawned zombie, creeper or TNT is a lucky target as an outcome's is:
// its end alone cannot complete a level whose lucky block still stands.
TEST(ScriptedInventoryRun, ASpawnedZombieCreeperOrTntIsALuckyTarget) {
  const std::vector<Snapshot> s = play(
      "t=0 spawn block 41 -12.8 1.6   # TNT, far from the player\n"
      "t=0 spawn block 34 -20.8 8     # a zombie\n"
      "t=0 spawn block 40 -27.2 8     # a creeper\n"
      "t=0 spawn block 6 -9.6 1.6     # stone: no target\n"
      "t=0.1 dump\n"
      "t=6.5 dump\n",
      1);
  ASSERT_EQ(s.size(), 2u);
  // The level's own lucky block plus the TNT, zombie and creeper; the stone adds nothing.
  EXPECT_EQ(s[0].state["luckyCountLevel"], 4);
  EXPECT_EQ(s[1].named("tnt(Clone)").size(), 0u) << "the TNT has gone off";
  // At least 1, for the TNT; the zombie or creeper may have ended by then too.
  EXPECT_GE(s[1].state["luckyDestroyed"].get<int>(), 1);
  EXPECT_EQ(s[1].named("luckyBlock(Clone)").size(), 1u);
  EXPECT_EQ(s[1].state["levelFinished"], false);
}

// The pause panel's way back to the menu leaves the game running: the
// menu's state line says so.
TEST(ScriptedInventoryRun, TheMenuStateLineCarriesTheTimeScale) {
  testsupport::Program p;
  const auto r = p.run({"--headless", "--level", "1", "--script",
                        p.write("run.txt", "t=0.3 press pauseButton\nt=0.5 dump\nt=0.7 press backButton\nt=1.2 dump\n"),
                        "--dump", "-", "--store", p.path("store.sqlite")});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<Snapshot> s = snapshots(r.out);
  ASSERT_EQ(s.size(), 2u);
  // The press at 0.7 and the dump at 1.2 must still run while this is 0, so script times cannot
  // follow the scaled game clock.
  EXPECT_EQ(s[0].state["timeScale"], 0.0);
  EXPECT_EQ(s[1].state["scene"], "Menu");
  EXPECT_EQ(s[1].state["timeScale"], 1.0);
}
