// The player bot in small worlds: level 1's strip of ground with one thing
// added in the way, played through the bot's inputs on the real engine.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/Script.h"
#include "bot/BotInput.h"
#include "bot/Eyes.h"
#include "support/BotDriver.h"
#include "world/Catalogue.h"

using engine::Vec2;
using game::cellCoord;
using testsupport::BotDriver;
using testsupport::GameWorld;

namespace {

constexpr int kFrames = 60 * 60;  // a minute of game time: each world is done in seconds

Vec2 cell(int col, int row) { return {cellCoord(col), cellCoord(row)}; }

void put(GameWorld& g, int kind, int col, int row) { g.world().createBlock(kind, {cellCoord(col), cellCoord(row), 0}); }

// Something that must end before the level does, as an outcome's would.
void putTarget(GameWorld& g, int kind, int col, int row) {
  put(g, kind, col, row);
  ++g.world().luckyCountLevel;
}

void removeGround(GameWorld& g, int col) {
  for (const char* name : {"grass(Clone)", "dirt(Clone)"})
    for (int row : {0, -1})
      if (engine::GameObject* o = g.at(name, cell(col, row))) g.scene().destroy(*o);
}

struct World {
  const char* name;
  std::function<void(GameWorld&)> build;
  float lowestHealth;  // the bot must never drop below this
};

// Level 1: ground over columns -2..7, the player at column 0, the lucky block at column 4.
const World kWorlds[] = {
    {"AStepIsClimbed", [](GameWorld& g) { put(g, game::kinds::stone, 2, 1); }, 100},
    {"AWallIsBrokenThrough",
     [](GameWorld& g) {
       put(g, game::kinds::stone, 2, 1);
       put(g, game::kinds::stone, 2, 2);
     },
     100},
    {"AGapInTheGroundIsCrossed",
     [](GameWorld& g) {
       removeGround(g, 2);
       removeGround(g, 3);
     },
     100},
    {"LavaInTheWayGoesWithoutATouch", [](GameWorld& g) { put(g, game::kinds::lava, 2, 1); }, 100},
    {"CactusInTheWayGoesWithoutATouch", [](GameWorld& g) { put(g, game::kinds::kaktus, 2, 1); }, 100},
    {"FireIsJumped", [](GameWorld& g) { put(g, game::kinds::fire, 2, 1); }, 92},
    // Thrown up with the body's edge in the fire beside a clear column, it
    // gets out rather than being thrown up on the spot again and again.
    {"TwoFiresInARowAreCrossed",
     [](GameWorld& g) {
       put(g, game::kinds::fire, 2, 1);
       put(g, game::kinds::fire, 3, 1);
     },
     76},
    {"TntBesideThePlayerIsOutrun", [](GameWorld& g) { putTarget(g, game::kinds::tnt, 1, 1); }, 100},
    {"ACreeperIsKilledOrOutrun", [](GameWorld& g) { putTarget(g, game::kinds::creeper, 3, 1); }, 51},
    {"AZombieIsKilled", [](GameWorld& g) { putTarget(g, game::kinds::zombi, 3, 1); }, 80},
    {"ASpawnerIsBrokenAndItsZombieKilled", [](GameWorld& g) { put(g, game::kinds::spawner, 6, 1); }, 80},
    {"APigInTheWayBecomesMeat",
     [](GameWorld& g) {
       put(g, game::kinds::stone, 3, 1);  // penned in beside the way
       put(g, game::kinds::pig, 2, 1);
     },
     100},
    {"LowHealthIsEatenBackUp",
     [](GameWorld& g) {
       g.player()->health = 30;
       g.player()->inputItemInInventory("apple", game::kinds::apple, false);
       g.player()->inputItemInInventory("bread", game::kinds::bread, false);
     },
     30},
};

void PrintTo(const World& w, std::ostream* os) { *os << w.name; }

class BotIn : public ::testing::TestWithParam<World> {};

TEST_P(BotIn, ThisWorldWinsTheLevel) {
  GameWorld g(1);
  g.frame();  // the level is built before the first frame
  GetParam().build(g);
  BotDriver bot(g);
  float lowest = g.player()->health;
  bot.everyFrame([&] {
    if (g.player()) lowest = std::min(lowest, g.player()->health);
  });
  EXPECT_EQ(bot.play(kFrames), bot::Verdict::Completed)
      << bot.bot().lastTactic() << "; lucky targets " << g.world().luckyDestroyed << " of " << g.world().luckyCountLevel;
  EXPECT_GE(lowest, GetParam().lowestHealth);
  EXPECT_TRUE(g.world().levelFinished);
}

INSTANTIATE_TEST_SUITE_P(SmallWorlds, BotIn, ::testing::ValuesIn(kWorlds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BotIn, LowHealthWorldEatsBeforeTheLuckyBlock) {
  GameWorld g(1);
  g.frame();
  kWorlds[std::size(kWorlds) - 1].build(g);
  BotDriver bot(g);
  bot.play(60);
  EXPECT_GT(g.player()->health, 30);
}

// A lucky block out of every reach: the bot plays what it can, then gives up
// in bounded game time, and says where it stood.
TEST(BotGivesUp, OnALuckyBlockNothingReaches) {
  GameWorld g(1);
  g.frame();
  putTarget(g, game::kinds::luckyBlock, 4, 12);
  BotDriver bot(g, 20);
  EXPECT_EQ(bot.play(40 * 60), bot::Verdict::GaveUp);
  EXPECT_EQ(g.world().luckyDestroyed, 1);  // the level's own lucky block went
  EXPECT_FALSE(g.world().levelFinished);
  const Vec2 at = bot.bot().lastPosition();
  EXPECT_LT(engine::distance(at, g.playerPosition()), 0.5f);
}

TEST(BotGivesUp, WhenThePlayerDies) {
  GameWorld g(1);
  g.frame();
  putTarget(g, game::kinds::luckyBlock, 4, 12);
  g.player()->playerDied();
  BotDriver bot(g);
  EXPECT_EQ(bot.play(10), bot::Verdict::Died);
}

// The record's times are cut to four decimals so that each line is due in
// exactly the frame it was given in: never a frame early, never one late.
TEST(BotRecord, EveryLineIsDueInItsOwnFrame) {
  for (int fps : {60, 30, 144}) {
    for (long k = 0; k < 200000; k += k < 2000 ? 1 : 97) {
      const double now = double(k) / fps;
      const std::string line = bot::scriptLine(now, bot::Joy{1, 0});
      auto parsed = game::parseScript(line, "record");
      ASSERT_TRUE(parsed.script) << line;
      const double t = parsed.script->commands.at(0).time;
      ASSERT_LE(t, now + 1e-9) << line << " frame " << k << " at " << fps << " fps";
      ASSERT_GT(t, double(k - 1) / fps + 1e-9) << line << " frame " << k << " at " << fps << " fps";
    }
  }
}

TEST(BotRecord, InputsReadBackAsTheSameCommands) {
  struct Case {
    bot::Input input;
    game::ScriptAction action;
    std::string text;
  };
  const Case cases[] = {
      {bot::Joy{-1, 0}, game::ScriptAction::Joy, "t=2.5000 joy -1 0"},
      {bot::TapWorld{{11.2f, -1.6f}}, game::ScriptAction::TapWorld, "t=2.5000 tapworld 11.2 -1.6"},
      {bot::Press{"jumpButton"}, game::ScriptAction::Press, "t=2.5000 press jumpButton"},
      {bot::Drag{"invButton9", "invButton2"}, game::ScriptAction::Drag, "t=2.5000 drag invButton9 invButton2"},
      {bot::TapScreen{{640, 360}}, game::ScriptAction::TapScreen, "t=2.5000 tapscreen 640 360"},
  };
  for (const Case& c : cases) {
    const std::string line = bot::scriptLine(2.5, c.input);
    EXPECT_EQ(line, c.text);
    auto parsed = game::parseScript(line, "record");
    ASSERT_TRUE(parsed.script) << parsed.error;
    EXPECT_EQ(parsed.script->commands.at(0).action, c.action) << line;
  }
}

// The bot's eyes read the HUD only when asked: what they say is shown and
// what a touch would land on is what the engine's own hit test finds, as
// panels open and close and buttons come and go.
TEST(BotEyes, TheHudTheySeeIsTheOneATouchMeets) {
  GameWorld g(1);
  g.frame();
  bot::Eyes eyes;
  const engine::Vec2 screen = g.engine().screenSize();
  const auto agrees = [&](const char* when) {
    const bot::Sight& s = eyes.look(g.engine(), 0);
    int covered = 0;
    for (float x = 4; x < screen.x; x += 24)
      for (float y = 4; y < screen.y; y += 24) {
        const bool hit = g.engine().ui().hitTest(g.scene(), {x, y}, screen) != nullptr;
        EXPECT_EQ(s.uiCovers({x, y}), hit) << when << " at " << x << "," << y;
        covered += hit;
      }
    EXPECT_GT(covered, 0) << when;
    for (const char* name : {"attackButton", "jumpButton", "eatButton", "pauseButton", "invButton3"}) {
      engine::GameObject* o = g.scene().findAny(name);
      EXPECT_EQ(s.shown(name), o && o->activeInHierarchy()) << when << ": " << name;
    }
  };
  agrees("in play");
  engine::GameObject* attack = g.scene().findAny("attackButton");
  ASSERT_NE(attack, nullptr);
  attack->setActive(false);
  agrees("the attack button hidden");
  attack->setActive(true);
  g.world().longInventory.get()->setActive(true);
  agrees("the long inventory open");
  EXPECT_FALSE(eyes.look(g.engine(), 0).shown("noSuchButton"));
}

// The bot acts only through the inputs of BotInput.h, which become script
// lines: only its eyes may see the engine and the game, and they only read.
// Everything else in bot/ works on plain values.
TEST(BotSources, OnlyTheEyesIncludeTheEngineOrTheGame) {
  namespace fs = std::filesystem;
  int files = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(LUCKY_SOURCE_DIR) / "bot")) {
    const std::string name = entry.path().filename().string();
    if (name == "Eyes.cpp" || entry.path().extension() == ".md") continue;
    ++files;
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("#include \"", 0) != 0) continue;
      const bool allowed = line.rfind("#include \"bot/", 0) == 0 || line == "#include \"platform/Math.h\"";
      EXPECT_TRUE(allowed) << name << ": " << line;
    }
  }
  EXPECT_GT(files, 10);
}

}  // namespace
