// Level 20 with its four zombie spawners left running headless for a long
// stretch of game time (an hour; LUCKY_SOAK_SECONDS sets another length):
// memory stays flat and every dump agrees with the level's counters.
// Long by design: CTest runs it under the label "soak".
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/Dump.h"
#include "support/GameFixture.h"
#include "world/LuckyBlock.h"

using testsupport::GameWorld;

namespace {

constexpr int kLevel = 20;
constexpr int kSpawnerBlock = 4;  // the lucky block whose outcome is four spawners
constexpr int kSpawners = 4;
constexpr double kSpawnEvery = 5;
constexpr double kDefaultSeconds = 3600;
constexpr double kMinute = 60;
constexpr double kRemainsLinger = 3.1;  // a slain creature's remains stay 3 s after it is counted
constexpr double kFlatMemory = 1.10;
const char* const kTargets[] = {"luckyBlock(Clone)", "zombi(Clone)", "creeper(Clone)", "tnt(Clone)"};

double soakSeconds() {
  const char* given = std::getenv("LUCKY_SOAK_SECONDS");
  return given ? std::atof(given) : kDefaultSeconds;
}

long peakRssKb() {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  return use.ru_maxrss;
}

// What one dump says: objects by name and the counters of the state line.
struct Reading {
  std::map<std::string, int> named;
  int luckyCountLevel = 0;
  int luckyDestroyed = 0;

  int count(const std::string& name) const {
    auto it = named.find(name);
    return it == named.end() ? 0 : it->second;
  }
  int targets() const {
    int n = 0;
    for (const char* name : kTargets) n += count(name);
    return n;
  }
};

Reading readDump(engine::Engine& engine) {
  Reading r;
  std::istringstream lines(game::snapshot(engine));
  for (std::string line; std::getline(lines, line);) {
    const nlohmann::json j = nlohmann::json::parse(line);
    if (j.contains("name")) ++r.named[j["name"].get<std::string>()];
    if (!j.contains("state")) continue;
    r.luckyCountLevel = j["state"]["luckyCountLevel"].get<int>();
    r.luckyDestroyed = j["state"]["luckyDestroyed"].get<int>();
  }
  return r;
}

// Breaks the spawner block the way a player does: standing by it, tapping it.
void releaseTheSpawners(GameWorld& g) {
  for (engine::GameObject* block : g.named("luckyBlock(Clone)")) {
    if (block->get<game::LuckyBlock>()->luckyNumber != kSpawnerBlock) continue;
    const engine::Vec3 at = block->position();
    g.player()->gameObject().setPosition({at.x - 2.6f, at.y + 1.4f, 0});
    g.seconds(2);  // landed, and the loading cover has taken itself away
    g.tapWorld(at.xy());
    g.seconds(1);
    return;
  }
}

}  // namespace

TEST(Soak, LevelTwentysSpawnersRunFlatAndCountedForAnHour) {
  const double seconds = soakSeconds();
  ASSERT_GE(seconds, 2 * kMinute) << "LUCKY_SOAK_SECONDS: at least two minutes, to compare with the first";
  GameWorld g(kLevel);
  g.frame();
  releaseTheSpawners(g);
  ASSERT_EQ(g.count("spawner(Clone)"), kSpawners);

  long firstMinutePeak = 0;
  Reading now = readDump(g.engine());
  int previousCount = now.luckyCountLevel;
  for (int minute = 1; minute * kMinute <= seconds; ++minute) {
    SCOPED_TRACE("minute " + std::to_string(minute));
    g.seconds(kMinute - kRemainsLinger);
    const int destroyedBefore = g.world().luckyDestroyed;
    g.seconds(kRemainsLinger);
    now = readDump(g.engine());
    if (minute == 1) firstMinutePeak = peakRssKb();

    EXPECT_EQ(now.count("spawner(Clone)"), kSpawners);
    const int open = now.luckyCountLevel - now.luckyDestroyed;
    ASSERT_GE(open, 0);
    // Every target still counted is in the dump; beyond those, only the
    // remains of the ones counted in the last few seconds.
    EXPECT_GE(now.targets(), open);
    EXPECT_LE(now.targets(), open + (now.luckyDestroyed - destroyedBefore));
    // Each spawner adds one counted zombie every five seconds.
    EXPECT_NEAR(now.luckyCountLevel - previousCount, kSpawners * kMinute / kSpawnEvery, kSpawners);
    previousCount = now.luckyCountLevel;
  }
  const long peak = peakRssKb();
  EXPECT_LE(double(peak), kFlatMemory * double(firstMinutePeak))
      << "peak RSS " << peak << " kB against " << firstMinutePeak << " kB after the first minute, with "
      << now.targets() << " lucky targets in the world";
  RecordProperty("peakRssKb", std::to_string(peak));
  RecordProperty("firstMinutePeakRssKb", std::to_string(firstMinutePeak));
}
