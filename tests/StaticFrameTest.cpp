// A screen where nothing moves (a paused level, the menu at rest) is not
// drawn again: the picture on show is already right, so it costs the CPU
// no pixels. Anything that changes, a screenshot or a window that lost its
// picture brings the drawing back.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Scenes.h"
#include "platform/Engine.h"
#include "player/PlayerTuning.h"
#include "tests/support/TempDir.h"
#include "world/SavedState.h"

namespace {

// Counts the frames that reach it, and what they draw.
class CountingRender : public engine::RenderBackend {
 public:
  int frames = 0, sprites = 0;
  bool wantOne = false;
  engine::Vec2 outputSize() const override { return {1280, 720}; }
  void beginFrame(engine::Color) override { ++frames; }
  void drawSprite(const engine::Sprite&, engine::Rect, engine::Color, bool) override { ++sprites; }
  void fillRect(engine::Rect, engine::Color) override {}
  void drawText(const std::string&, engine::Vec2, float, engine::Color, engine::TextAlign) override {}
  void endFrame() override { wantOne = false; }
  bool saveScreenshot(const std::string&) override { return false; }
  bool wantsFrame() const override { return wantOne; }
};

struct Screen {
  testsupport::TempDir dir;
  CountingRender* render = nullptr;
  std::unique_ptr<engine::Engine> engine;

  explicit Screen(const char* scene) {
    auto r = std::make_unique<CountingRender>();
    render = r.get();
    engine::EngineConfig cfg;
    cfg.screen = r->outputSize();
    cfg.gravity = game::tuning::kGravity;
    cfg.seed = 1;
    auto store = engine::Store::open(dir.file("store.sqlite"));
    store->setInt(game::keys::globalLevel, 1);
    engine = std::make_unique<engine::Engine>(cfg, std::move(r), nullptr, std::move(store));
    game::registerScenes(*engine, game::makeContent());
    engine->loadSceneNow(scene);
    frames(120);  // past the loading cover; the camera settles on the standing player
  }
  // Frames that reached the backend out of `n`.
  int frames(int n, engine::Vec2 axes = {}) {
    const int before = render->frames;
    for (int i = 0; i < n; ++i) {
      engine->input().beginFrame();
      engine->input().overrideAxes(axes);
      engine->frame(1.0 / 60);
      engine->renderFrame();
    }
    return render->frames - before;
  }
  void tap(engine::VirtualButton b) {
    for (bool held : {true, false}) {
      engine->input().beginFrame();
      engine->input().setButton(b, held);
      engine->frame(1.0 / 60);
      engine->renderFrame();
    }
  }
};

TEST(StaticFrame, APausedLevelIsDrawnOnceAndThenLeftAsItIs) {
  Screen s("Staza1");
  s.tap(engine::VirtualButton::Pause);
  ASSERT_EQ(s.engine->timeScale(), 0.0f);
  s.frames(2);  // the panel settles
  EXPECT_EQ(s.frames(60), 0);
  // Resumed, a walk draws again: every frame but those whose physics step
  // (50 a second against 60 frames) moved nothing by a whole pixel.
  s.tap(engine::VirtualButton::Pause);
  EXPECT_GE(s.frames(30, {1, 0}), 24);
}

TEST(StaticFrame, TheMenuAtRestIsNotDrawnAgain) {
  Screen s("Menu");
  EXPECT_EQ(s.frames(60), 0);
}

TEST(StaticFrame, AScreenshotOrALostPictureDrawsTheUnchangedFrameAnyway) {
  Screen s("Menu");
  s.render->wantOne = true;
  EXPECT_EQ(s.frames(1), 1);
  EXPECT_EQ(s.frames(1), 0);
  s.engine->redrawNextFrame();
  const int sprites = s.render->sprites;
  EXPECT_EQ(s.frames(1), 1);
  EXPECT_GT(s.render->sprites, sprites) << "the whole picture, not a part of it";
  EXPECT_EQ(s.frames(1), 0);
}

}  // namespace
