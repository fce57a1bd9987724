// The player bot on every level: how long its run takes here, how that
// compares with replaying its record, and how much game time it needs to
// finish the level (the play time the completed panel shows): how fast a
// player who makes no mistakes gets through.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Options.h"
#include "bench/CountingAllocator.h"
#include "app/Runner.h"
#include "tests/support/TempDir.h"

namespace {

// The bot's run makes the same engine frames as the replay of its record,
// so what it allocates beyond the replay is the bot's.
long allocations() { return benchsupport::allocationsSoFar(); }

// The state line of the run's last snapshot.
nlohmann::json finalState(const std::string& dump) {
  std::ifstream in(dump);
  nlohmann::json state;
  for (std::string line; std::getline(in, line);) {
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_discarded() && j.contains("state")) state = j["state"];
  }
  return state;
}

double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// One headless run of the level on seed 1 in `dir`: the bot playing it and
// writing its record, or that record played back on a fresh store.
struct LevelRun {
  bool completed = false;
  double gameSeconds = 0;
  double cpu = 0;  // seconds of the process's CPU
  long allocations = 0;
};
enum class Who { Bot, Replay };

LevelRun runLevel(const testsupport::TempDir& dir, int level, Who who) {
  game::Options o;
  o.headless = true;
  o.level = level;
  o.scene = "Staza1";
  o.seed = 1;
  const std::string name = who == Who::Bot ? "bot" : "replay";
  std::remove(dir.file(name + ".sqlite").c_str());
  o.storePath = dir.file(name + ".sqlite");
  o.dumpTarget = dir.file(name + ".jsonl");
  if (who == Who::Bot) {
    o.autoplay = true;
    o.recordPath = dir.file("record.txt");
  } else {
    o.scriptPath = dir.file("record.txt");
  }
  LevelRun r;
  const long allocatedBefore = allocations();
  const double before = cpuSeconds();
  const int status = game::runGame(o);
  r.cpu = cpuSeconds() - before;
  r.allocations = allocations() - allocatedBefore;
  const nlohmann::json end = finalState(*o.dumpTarget);
  r.completed = status == game::kExitOk && end.value("levelFinished", false);
  r.gameSeconds = end.value("scoreTimer", 0.0);
  return r;
}

// Also reports the CPU of the bot's run against that of replaying its own
// record (`vs_replay`): what the bot's looking and planning cost on top of
// the game it plays, best of the iterations for each.
void BM_BotPlaysLevel(benchmark::State& state) {
  const int level = int(state.range(0));
  testsupport::TempDir dir;
  LevelRun bot, best, replay;
  double bestReplay = 1e9;
  best.cpu = 1e9;
  for (auto _ : state) {
    bot = runLevel(dir, level, Who::Bot);
    state.PauseTiming();
    best.cpu = std::min(best.cpu, bot.cpu);
    replay = runLevel(dir, level, Who::Replay);
    bestReplay = std::min(bestReplay, replay.cpu);
    state.ResumeTiming();
  }
  state.counters["game_s"] = bot.gameSeconds;
  state.counters["completed"] = bot.completed ? 1 : 0;
  state.counters["cpu_ms"] = best.cpu * 1e3;
  state.counters["replay_cpu_ms"] = bestReplay * 1e3;
  state.counters["vs_replay"] = best.cpu / bestReplay;
  // Per frame of play, beyond the replay's.
  state.counters["bot_allocs_per_frame"] = double(bot.allocations - replay.allocations) / (bot.gameSeconds * 60);
}
BENCHMARK(BM_BotPlaysLevel)->DenseRange(1, 30)->Iterations(3)->Unit(benchmark::kMillisecond);

// The replay of the bot's record on its own: the game without the bot.
void BM_BotReplaysLevel(benchmark::State& state) {
  const int level = int(state.range(0));
  testsupport::TempDir dir;
  runLevel(dir, level, Who::Bot);
  bool completed = false;
  for (auto _ : state) completed = runLevel(dir, level, Who::Replay).completed;
  state.counters["completed"] = completed ? 1 : 0;
}
BENCHMARK(BM_BotReplaysLevel)->DenseRange(1, 30)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
