#pragma once
// A headless game on the real engine layer: real Box2D, real SQLite in a
// temp dir, the real scenes. Tests drive it the way a player would.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Scenes.h"
#include "platform/Engine.h"
#include "platform/Ui.h"
#include "player/PlayerTuning.h"
#include "player/stick.h"
#include "tests/support/TempDir.h"
#include "world/LevelLayouts.h"
#include "world/SavedState.h"
#include "world/display.h"

namespace testsupport {

// What the platform looks like to the game: the phone it believes it is
// on, whether the stand-in ad services fill, the settings, the web limits.
struct WorldSetup {
  engine::Platform platform = engine::Platform::Other;
  bool adFill = true;
  game::AdSettings ads;
  engine::WebLimits web;
  engine::Vec2 screen{1280, 720};  // the picture's size in pixels
  std::string storePath;            // empty: a fresh store in the test's own folder
};

// A level number without a layout: GameWorld builds nothing for it, and the
// test lays its own floor.
inline constexpr int kNoLevel = 31;

class GameWorld {
 public:
  // Starts the level scene at `level` (or the named scene), after `prepare`
  // has had its way with the store: a fresh one, or the one at `setup.storePath`.
  // A level without a layout (31, say) gives an empty world for a test to
  // lay its own floor in: the game reads such a stored number as the nearest
  // real level, so the store holds 1 and the world manager is handed the
  // number itself before its first frame, when it builds the level.
  explicit GameWorld(int level, std::function<void(engine::Store&)> prepare = {}, uint64_t seed = 1,
                     const std::string& sceneName = "Staza1", const WorldSetup& setup = {}) {
    storePath_ = setup.storePath.empty() ? dir_.file("store.sqlite") : setup.storePath;
    auto store = engine::Store::open(storePath_);
    const bool emptyWorld = !game::layoutFor(level);
    store->setInt(game::keys::globalLevel, emptyWorld ? 1 : level);
    if (prepare) prepare(*store);
    engine::EngineConfig cfg;
    cfg.screen = setup.screen;
    cfg.gravity = game::tuning::kGravity;
    cfg.seed = seed;
    cfg.platform = setup.platform;
    cfg.adFill = setup.adFill;
    cfg.web = setup.web;
    audio_ = new engine::SilentAudio();
    engine_ = std::make_unique<engine::Engine>(cfg, nullptr, std::unique_ptr<engine::AudioBackend>(audio_),
                                               std::move(store));
    game::registerScenes(*engine_, game::makeContent(), setup.ads);
    engine_->loadSceneNow(sceneName);
    if (emptyWorld && game::display::find() && !game::display::find()->isMenuScene())
      world().globalLevel = level;
  }

  engine::Engine& engine() { return *engine_; }
  engine::Scene& scene() { return engine_->scene(); }
  engine::Input& input() { return engine_->input(); }
  engine::Store& store() { return engine_->store(); }
  engine::SilentAudio& audio() { return *audio_; }
  const std::string& storePath() const { return storePath_; }
  game::display& world() { return *game::display::find(); }
  game::stick* player() {
    engine::GameObject* p = scene().findAny("stick");
    return p ? p->get<game::stick>() : nullptr;
  }

  // One frame of 1/60 s; `feed` runs after the input is reset, before the frame.
  void frame(const std::function<void()>& feed = {}) {
    input().beginFrame();
    if (feed) feed();
    engine_->frame(1.0 / 60);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  void seconds(double s) { frames(int(s * 60 + 0.5)); }

  // A tap on a world point: down this frame, up the next.
  void tapWorld(engine::Vec2 w) {
    engine::Vec2 p = engine_->worldToScreen(w);
    frame([&] { input().fingerDown(0, p); });
    frame([&] { input().fingerUp(0, p); });
  }
  // A tap on a screen point.
  void tapScreen(engine::Vec2 p) {
    frame([&] { input().fingerDown(0, p); });
    frame([&] { input().fingerUp(0, p); });
  }
  // A click on a UI object by name, delivered to it as a player's tap would be.
  bool press(const std::string& name) {
    engine::GameObject* o = scene().find(name);
    engine::GameObject* target = engine::buttonOf(o);
    if (!target) return false;
    engine::Vec2 c = engine::uiRect(*target, engine_->screenSize()).center();
    tapScreen(c);
    return true;
  }
  // A finger pressed on one UI object, moved over another and lifted
  // there, a frame each, as a player drags a stack between slots.
  bool drag(const std::string& from, const std::string& to) {
    engine::GameObject* target = scene().find(to);
    return target && dragTo(from, uiCentre(*target));
  }
  // The same, lifted at a screen point.
  bool dragTo(const std::string& from, engine::Vec2 to) {
    engine::GameObject* source = scene().find(from);
    if (!source) return false;
    const engine::Vec2 at = uiCentre(*source);
    frame([&] { input().fingerDown(0, at); });
    frame([&] { input().fingerMove(0, to); });
    frame([&] { input().fingerUp(0, to); });
    return true;
  }
  engine::Vec2 uiCentre(const engine::GameObject& o) { return engine::uiRect(o, engine_->screenSize()).center(); }
  // A key or pad button held for one frame, then let go.
  void tapButton(engine::VirtualButton b) {
    frame([&] { input().setButton(b, true); });
    frame([&] { input().setButton(b, false); });
  }
  void joy(float h, float v) { input().overrideAxes({h, v}); }
  // A store preparation that switches the sound setting.
  static std::function<void(engine::Store&)> withSound(bool on) {
    return [on](engine::Store& s) { s.setInt(game::keys::sound, on ? 1 : 0); };
  }
  // Block `kind` over columns from..to of row 0, then time for the player to land on it.
  void layFloor(int kind, int from, int to) {
    for (int col = from; col <= to; ++col) world().createBlock(kind, {game::cellCoord(col), 0, 0});
    frames(40);
  }
  // Frames until `done` holds, at most `limit`; says whether it did.
  template <class Done>
  bool runUntil(Done done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      frame();
    }
    return done();
  }
  engine::Vec2 playerPosition() { return player()->gameObject().position().xy(); }

  // How often a clip was played, by its name or by its number in the world manager's list.
  int plays(const std::string& clipName) {
    const auto& p = audio().plays();
    return int(std::count_if(p.begin(), p.end(), [&](const auto& r) { return r.clip == clipName; }));
  }
  int plays(int clip) { return plays(world().soundClips[size_t(clip)]->name); }

  // Live objects with this name, in creation order.
  std::vector<engine::GameObject*> named(const std::string& name) {
    std::vector<engine::GameObject*> out;
    for (auto* o : scene().objects())
      if (o->alive() && o->name() == name) out.push_back(o);
    return out;
  }
  int count(const std::string& name) { return int(named(name).size()); }
  // Every live object whose name ends "(Clone)".
  std::vector<engine::GameObject*> clones() {
    std::vector<engine::GameObject*> out;
    for (auto* o : scene().objects()) {
      const std::string& n = o->name();
      if (o->alive() && n.size() > 7 && n.compare(n.size() - 7, 7, "(Clone)") == 0) out.push_back(o);
    }
    return out;
  }
  // The live object of this name nearest a world point, or nullptr.
  engine::GameObject* at(const std::string& name, engine::Vec2 p, float tolerance = 0.05f) {
    for (auto* o : named(name))
      if (engine::distance(o->position().xy(), p) <= tolerance) return o;
    return nullptr;
  }

 private:
  TempDir dir_;
  std::string storePath_;
  engine::SilentAudio* audio_ = nullptr;  // owned by the engine
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testsupport
