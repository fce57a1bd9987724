#pragma once
// The real game, headless, for benchmarks: the catalogue's templates built
// once per process as in the game, and a store file of its own.
#include <memory>
#include <string>

#include "app/Scenes.h"
#include "platform/Engine.h"
#include "player/PlayerTuning.h"
#include "tests/support/TempDir.h"

namespace benchsupport {

inline constexpr double kFrame = 1.0 / 60;

inline const std::shared_ptr<const game::Content>& content() {
  static const auto c = game::makeContent();
  return c;
}

// A store file of its own, as a player's would be.
struct StoreFile {
  testsupport::TempDir dir;
  std::string path() const { return dir.file("store.sqlite"); }
};

inline std::unique_ptr<engine::Engine> makeGame(const StoreFile& file,
                                                std::unique_ptr<engine::RenderBackend> render = nullptr) {
  engine::EngineConfig cfg;
  cfg.gravity = game::tuning::kGravity;
  cfg.seed = 1;
  if (render) cfg.screen = render->outputSize();
  auto e = std::make_unique<engine::Engine>(cfg, std::move(render), nullptr, engine::Store::open(file.path()));
  game::registerScenes(*e, content());
  return e;
}

}  // namespace benchsupport
