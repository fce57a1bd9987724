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
    game->redrawNextFrame();  // the drawing is what is measured, changed or not
    game->renderFrame();
  }
  state.counters["geometryCalls"] = render->lastGeometryCalls();
}
BENCHMARK(BM_RenderFrame)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// A whole frame (update and drawing) of a screen as a player leaves it:
// level 20 played, the same level paused, the menu at rest. A screen where
// nothing moves should cost no more than one being played. The second
// argument 1 draws every frame even when unchanged, as before frames that
// repeat the previous one were left undrawn.
enum Moment { kPlaying, kPaused, kMenu };

void BM_WholeFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  auto window = engine::SdlRender::createWindow("bench", 1280, 720);
  if (!window) {
    state.SkipWithError("no window could be opened");
    return;
  }
  benchsupport::StoreFile file;
  auto game = benchsupport::makeGame(file, std::move(window));
  game->store().setInt(game::keys::globalLevel, kLevel);
  const auto moment = Moment(state.range(0));
  game->loadSceneNow(moment == kMenu ? "Menu" : "Staza1");
  const bool everyFrame = state.range(1) != 0;
  auto frame = [&](bool pauseKey) {
    game->input().beginFrame();
    game->input().setButton(engine::VirtualButton::Pause, pauseKey);
    game->frame(kFrame);
    if (everyFrame) game->redrawNextFrame();
    game->renderFrame();
  };
  for (int i = 0; i < kWarmFrames; ++i) frame(moment == kPaused && i == kWarmFrames - 10);
  for (auto _ : state) frame(false);
  state.SetLabel(moment == kPlaying ? "playing" : moment == kPaused ? "paused" : "menu");
}
BENCHMARK(BM_WholeFrame)->ArgsProduct({{kPlaying, kPaused, kMenu}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
