// What drawing one frame of a level costs the CPU in a window on SDL's
// software renderer (no display needed: SDL's dummy video driver).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <memory>

#include "bench/GameSupport.h"
#include "platform/SdlRender.h"
#include "world/SavedState.h"

namespace {

using benchsupport::kFrame;

constexpr int kLevel = 20;
constexpr int kWarmFrames = 90;  // past the loading veil, the camera settled

void BM_RenderFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  auto window = engine::SdlRender::createWindow("bench", int(state.range(0)), int(state.range(1)));
  if (!window) {
    state.SkipWithError("no window could be opened");
    return;
  }
  engine::SdlRender* render = window.get();
  benchsupport::StoreFile file;
  auto game = benchsupport::makeGame(file, std::move(window));
  game->store().setInt(game::keys::globalLevel, kLevel);
  game->loadSceneNow("Staza1");
  for (int i = 0; i < kWarmFrames; ++i) {
    game->input().beginFrame();
    game->frame(kFrame);
    game->renderFrame();
  }
  for (auto _ : state) {
    state.PauseTiming();
    game->input().beginFrame();
    game->frame(kFrame);
    state.ResumeTiming();
    game->renderFrame();
  }
  state.counters["geometryCalls"] = render->lastGeometryCalls();
}
BENCHMARK(BM_RenderFrame)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

}  // namespace
