// Every level can be won by a player: the bot plays it headless through a
// player's inputs only, and its record, replayed on a fresh store, wins it
// again frame for frame. One test per level, so CTest runs them side by side.
// LUCKY_BOT_SEEDS="1 7 42" plays each level with every seed listed (default 1).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/Program.h"

using nlohmann::json;

namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> seeds() {
  const char* env = std::getenv("LUCKY_BOT_SEEDS");
  std::istringstream in(env && *env ? env : "1");
  std::vector<std::string> out;
  for (std::string s; in >> s;) out.push_back(s);
  return out;
}

// The last snapshot's state line and the player's line.
struct Ending {
  json state;
  json player;
  bool finished() const { return state.is_object() && state.value("levelFinished", false); }
  std::string where() const {
    if (!player.is_object()) return "no player";
    std::ostringstream s;
    s << "player at (" << player.value("x", 0.0) << ", " << player.value("y", 0.0) << ")";
    return s.str();
  }
};

Ending endingOf(const std::string& dump) {
  Ending e;
  std::istringstream in(dump);
  for (std::string line; std::getline(in, line);) {
    json j = json::parse(line, nullptr, false);
    if (j.is_discarded()) continue;
    if (j.contains("state")) e.state = j["state"];
    if (j.value("name", "") == "stick") e.player = j;
  }
  return e;
}

// Lines of the record that are not a player's input (there must be none).
std::vector<std::string> foreignLines(const std::string& record) {
  static const std::set<std::string> kInputs{"joy", "press", "down", "up", "drag", "tapworld", "tapscreen", "key"};
  std::vector<std::string> out;
  std::istringstream in(record);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string time, command;
    if (!(words >> time) || time[0] == '#') continue;
    words >> command;
    if (!kInputs.count(command)) out.push_back(line);
  }
  return out;
}

// The bot wins the level with this seed, and its record replays to the same end.
void playAndReplay(const std::string& level, const std::string& seed) {
  SCOPED_TRACE("level " + level + ", seed " + seed);
  testsupport::Program p;
  const auto played = p.run({"--headless", "--level", level, "--seed", seed, "--store", p.path("bot.sqlite"),
                             "--autoplay", "--record", p.path("record.txt"), "--dump", p.path("bot.jsonl")});
  const Ending bot = endingOf(readFile(p.path("bot.jsonl")));
  EXPECT_TRUE(played.status == 0 && bot.finished())
      << "level " << level << " (seed " << seed << ") was not completed by the bot: " << played.err;
  const std::string record = readFile(p.path("record.txt"));
  EXPECT_EQ(foreignLines(record), std::vector<std::string>{}) << "level " << level << ": not a player's input";

  const auto replayed = p.run({"--headless", "--level", level, "--seed", seed, "--store", p.path("replay.sqlite"),
                               "--script", p.path("record.txt"), "--dump", p.path("replay.jsonl")});
  const Ending replay = endingOf(readFile(p.path("replay.jsonl")));
  EXPECT_TRUE(replayed.status == 0 && replay.finished())
      << "level " << level << " (seed " << seed << "): the bot's record did not replay to a completed level; "
      << replay.where() << " " << replayed.err;
  EXPECT_EQ(readFile(p.path("bot.jsonl")), readFile(p.path("replay.jsonl")))
      << "level " << level << " (seed " << seed << "): the replay did not end as the bot's run did";
}

class BotPlays : public ::testing::TestWithParam<int> {};

TEST_P(BotPlays, TheLevelAndItsRecordReplays) {
  for (const std::string& seed : seeds()) playAndReplay(std::to_string(GetParam()), seed);
}

// Seeds that once lost a level, whatever LUCKY_BOT_SEEDS lists.
struct OnceLost {
  int level;
  const char* seed;
  const char* how;
};
const OnceLost kOnceLost[] = {
    {30, "2", "off the middle of its spot, it stood still before a block on the way out that only the middle reaches"},
    {22, "22", "turning at a run on the edge of a hole, it slid off into the void: the stick the other way only slows"},
    {27, "49", "jumping fire from a one-column gap between fires, it backed up into the fire behind"},
    {27, "2", "thrown back by the fire it walked into, it steered back and walked in again from a stand"},
    {27, "30", "stepping up out of a hole into the fire on its edge, each touch threw it back in"},
    {16, "27", "an item falling on its head cut a jump short, and it waited for ever for the ground to jump from"},
};

TEST(BotPlaysAgain, SeedsThatOnceLostALevel) {
  for (const OnceLost& c : kOnceLost) {
    SCOPED_TRACE(c.how);
    playAndReplay(std::to_string(c.level), c.seed);
  }
}

// The command line around the bot: what goes with what, and a record that cannot be written.
TEST(AutoplayCommandLine, RefusesWhatDoesNotGoTogether) {
  testsupport::Program p;
  const std::string script = p.write("s.txt", "t=0 joy 1 0\n");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string says;
  };
  const Case cases[] = {
      {{"--headless", "--level", "1", "--record", p.path("r.txt")}, 2, "--record needs --autoplay"},
      {{"--headless", "--level", "1", "--autoplay", "--script", script}, 2, "cannot be used together"},
      {{"--headless", "--level", "1", "--autoplay", "--record", p.path("no/such/dir/r.txt")}, 1,
       "cannot write the record"},
      {{"--headless", "--scene", "Menu", "--autoplay", "--store", p.path("m.sqlite")}, 1, "no level to play"},
  };
  for (const Case& c : cases) {
    const auto run = p.run(c.args);
    EXPECT_EQ(run.status, c.status) << c.says;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
}

// The record ends with a line at the frame the bot saw the level done, so
// that a replay runs exactly as far.
TEST(AutoplayCommandLine, SaysWhenTheLevelWasDoneAndTheRecordEndsThere) {
  testsupport::Program p;
  const auto run = p.run({"--headless", "--level", "1", "--seed", "3", "--store", p.path("s.sqlite"), "--autoplay",
                          "--record", p.path("r.txt")});
  EXPECT_EQ(run.status, 0);
  const std::string said = "autoplay: level 1 completed at ";
  const size_t at = run.err.find(said);
  ASSERT_NE(at, std::string::npos) << run.err;
  const std::string when = run.err.substr(at + said.size(), run.err.find_first_of(" \n", at + said.size()) -
                                                                 (at + said.size()));
  const std::string record = readFile(p.path("r.txt"));
  EXPECT_EQ(record.rfind("# ", 0), 0u) << "a heading first";
  const std::string lastLine = record.substr(record.rfind('\n', record.size() - 2) + 1);
  EXPECT_EQ(lastLine.rfind(when + " ", 0), 0u) << lastLine << " vs " << when;
}

// scripts/bot-sweep's sweep on the game under test: a table row per level, and the exit status.
TEST(BotSweep, PrintsEachLevelsRowAndRefusesWhatIsNoSeed) {
  testsupport::Program p;
  const std::string binary = LUCKY_BINARY;
  const std::string build = binary.substr(0, binary.rfind('/'));
  const auto sweep = [&](const std::string& args) {
    const std::string cmd = "LUCKY_BUILD_DIR='" + build + "' LUCKY_SWEEP_JOBS=2 /usr/bin/python3 '" LUCKY_SOURCE_DIR
                            "/scripts/bot-sweep.py' " + args + " >'" + p.path("out.txt") + "' 2>&1";
    const int rc = std::system(cmd.c_str());
    return std::make_pair(WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, readFile(p.path("out.txt")));
  };
  const auto [won, table] = sweep("'1-2' 1");
  EXPECT_EQ(won, 0) << table;
  EXPECT_NE(table.find("    1     2 of 2        2 of 2"), std::string::npos) << table;
  EXPECT_EQ(table.find("lost:"), std::string::npos) << table;
  const auto [refused, said] = sweep("one 1");
  EXPECT_NE(refused, 0);
  EXPECT_NE(said.find("'one' is not a number"), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, BotPlays, ::testing::Range(1, 31), [](const auto& info) {
  return std::string(info.param < 10 ? "Level0" : "Level") + std::to_string(info.param);
});

}  // namespace
