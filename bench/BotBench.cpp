// The player bot on every level: how long its run takes here, and how much
// game time it needs to finish the level (the play time the completed panel
// shows): how fast a player who makes no mistakes gets through.
#include <benchmark/benchmark.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Options.h"
#include "app/Runner.h"
#include "tests/support/TempDir.h"

namespace {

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

void BM_BotPlaysLevel(benchmark::State& state) {
  const int level = int(state.range(0));
  double gameSeconds = 0;
  bool completed = false;
  for (auto _ : state) {
    testsupport::TempDir dir;
    game::Options o;
    o.headless = true;
    o.level = level;
    o.scene = "Staza1";
    o.seed = 1;
    o.storePath = dir.file("store.sqlite");
    o.dumpTarget = dir.file("dump.jsonl");
    o.autoplay = true;
    const int status = game::runGame(o);
    state.PauseTiming();
    const nlohmann::json end = finalState(*o.dumpTarget);
    completed = status == game::kExitOk && end.value("levelFinished", false);
    gameSeconds = end.value("scoreTimer", 0.0);
    state.ResumeTiming();
  }
  state.counters["game_s"] = gameSeconds;
  state.counters["completed"] = completed ? 1 : 0;
}
BENCHMARK(BM_BotPlaysLevel)->DenseRange(1, 30)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
