// The real game headless: how long a level takes to build, and to play.
#include <benchmark/benchmark.h>

#include "bench/GameSupport.h"
#include "world/SavedState.h"

namespace {

using benchsupport::content;
using benchsupport::kFrame;
using benchsupport::makeGame;
using benchsupport::StoreFile;

// Loading the level scene for level N and its first frame (where the level is laid out).
void BM_LevelBuild(benchmark::State& state) {
  const int level = int(state.range(0));
  content();
  StoreFile file;
  auto game = makeGame(file);
  size_t objects = 0;
  for (auto _ : state) {
    state.PauseTiming();
    game->store().setInt(game::keys::globalLevel, level);
    state.ResumeTiming();
    game->loadSceneNow("Staza1");
    game->input().beginFrame();
    game->frame(kFrame);
    objects = game->scene().objects().size();
  }
  state.counters["objects"] = double(objects);
  state.counters["bodies"] = double(game->scene().physics().bodyCount());
}
BENCHMARK(BM_LevelBuild)->DenseRange(1, 30)->Unit(benchmark::kMillisecond);

// One headless second of level 1: the load and 60 frames.
void BM_HeadlessLevel1(benchmark::State& state) {
  content();
  StoreFile file;
  auto game = makeGame(file);
  for (auto _ : state) {
    state.PauseTiming();
    game->store().setInt(game::keys::globalLevel, 1);
    state.ResumeTiming();
    game->loadSceneNow("Staza1");
    for (int i = 0; i < 60; ++i) {
      game->input().beginFrame();
      game->frame(kFrame);
    }
  }
  state.counters["frameTime"] = benchmark::Counter(double(state.iterations()) * 60,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HeadlessLevel1)->Unit(benchmark::kMillisecond);

}  // namespace
