#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/Ads.h"
#include "platform/Audio.h"
#include "platform/FrameRecorder.h"
#include "platform/Input.h"
#include "platform/InputBindings.h"
#include "platform/Keyboard.h"
#include "platform/Platform.h"
#include "platform/Random.h"
#include "platform/RenderBackend.h"
#include "platform/Scene.h"
#include "platform/Store.h"
#include "platform/Time.h"
#include "platform/Ui.h"
#include "platform/Web.h"

namespace engine {

class ParticleEffect;

struct EngineConfig {
  Vec2 screen{1280, 720};
  Vec2 gravity{0, -9.81f};
  uint64_t seed = 0;
  Platform platform = Platform::Other;
  bool adFill = true;      // the desktop stand-ins for the ad services fill every load
  bool openLinks = false;  // hand links to the system; otherwise only keep them
  WebLimits web;
  // A window shows the frames: a player is watching. Headless runs are
  // seen by nobody (at most by a screenshot of a chosen frame).
  bool windowed = false;
};

using SceneBuilder = std::function<void(Scene&)>;

// The engine context: every service a behaviour may use, in one place.
// Exactly one exists while the game runs; components reach it through
// their object (Component::engine()).
class Engine {
 public:
  Engine(EngineConfig config, std::unique_ptr<RenderBackend> render,
         std::unique_ptr<AudioBackend> audio, std::unique_ptr<Store> store);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* current();
  // A tool's engine run inside another's frame (a level proved beside the
  // editor) is made current for its slice, and the other one put back.
  static void setCurrent(Engine* engine);

  // Services.
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  Input& input() { return input_; }
  // Which keys and pad buttons do what; read from the store at start-up.
  InputBindings& bindings() { return bindings_; }
  UiSystem& ui() { return ui_; }
  AudioBackend& audio() { return *audio_; }
  Store& store() { return *store_; }
  ScreenKeyboard& keyboard() { return keyboard_; }
  RenderBackend& render() { return *render_; }
  Platform platform() const { return config_.platform; }
  bool windowed() const { return config_.windowed; }
  AdServices& ads() { return *ads_; }
  LinkOpener& links() { return links_; }
  // Started on first use, so a run that fetches nothing starts no thread.
  WebClient& web();
  // Phone builds plug their ad libraries in here (desktop builds keep the stand-ins).
  void setAdServices(std::unique_ptr<AdMobService> admob, std::unique_ptr<MaxService> max);

  // Scenes: registered by name and number; a load requested during a
  // frame happens at the end of that frame.
  void registerScene(const std::string& name, int index, SceneBuilder build);
  bool hasScene(const std::string& name) const;
  void loadScene(const std::string& name);
  void loadScene(int index);
  void loadSceneNow(const std::string& name);
  Scene& scene() { return *scene_; }
  bool hasActiveScene() const { return scene_ != nullptr; }

  void setTimeScale(float s) { time_.timeScale = s < 0 ? 0 : s; }
  float timeScale() const { return time_.timeScale; }
  void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  int targetFrameRate() const { return targetFrameRate_; }
  void quit() { quit_ = true; }
  bool quitRequested() const { return quit_; }
  // The process is ending, however it was asked to: every running
  // behaviour hears it once (onApplicationQuit). Later calls do nothing.
  void shutdown();

  // One whole frame of `realDt` unscaled seconds. Input must already be fed.
  void frame(double realDt);
  // Draws the current scene through the render backend, unless it would
  // draw exactly what the previous frame drew (nothing moves, as in a paused
  // level): the picture on show is then left as it is.
  void renderFrame();
  // The next frame is drawn even if unchanged: the window lost its picture
  // (uncovered, restored, resized).
  void redrawNextFrame() { redrawNext_ = true; }

  Vec2 screenSize() const { return render_->outputSize(); }
  Vec2 screenToWorld(Vec2 screenPoint) const;
  Vec2 worldToScreen(Vec2 worldPoint) const;

  uint32_t nextSerial() { return ++serial_; }
  // The clock of GameObject::changedAt() and Scene::rosterChangedAt(), one
  // for all scenes: a tick is never seen twice.
  uint64_t nextTick() { return ++tick_; }

  // Every clip an emitter starts, in order, while recording is on (a dump
  // reads and clears the list; off, nothing piles up in a long session).
  void recordClipStarts(bool on) {
    recordClips_ = on;
    if (!on) startedClips_.clear();
  }
  void noteClipStarted(const ClipPtr& clip) {
    if (recordClips_) startedClips_.push_back(clip);
  }
  std::vector<ClipPtr> takeStartedClips() { return std::exchange(startedClips_, {}); }

 private:
  void runFixedSteps();
  void advanceEffects(float dt);
  void simulateParticles(ParticleEffect& p, Vec3 at, float dt);
  void drawWorld(RenderBackend& r);
  void drawUi(RenderBackend& r);
  void applyPendingLoad();

  EngineConfig config_;
  std::unique_ptr<RenderBackend> render_;
  SliceCache sliceCache_;  // the pieces of sliced UI pictures, by sprite id
  std::unique_ptr<FrameRecorder> recorder_;  // a frame is taken down first, drawn only when it changed
  bool redrawNext_ = true;
  std::unique_ptr<AudioBackend> audio_;
  std::unique_ptr<Store> store_;
  Time time_;
  Random random_;
  Input input_;
  InputBindings bindings_;
  UiSystem ui_;
  ScreenKeyboard keyboard_;
  std::unique_ptr<AdServices> ads_;
  LinkOpener links_;
  std::unique_ptr<WebClient> web_;
  struct SceneEntry {
    std::string name;
    int index;
    SceneBuilder build;
  };
  std::vector<SceneEntry> scenes_;
  std::unique_ptr<Scene> scene_;
  std::optional<std::string> pendingLoad_;
  double fixedAccumulator_ = 0;
  int targetFrameRate_ = 60;
  bool quit_ = false;
  bool shutDown_ = false;
  uint32_t serial_ = 0;
  uint64_t tick_ = 0;
  bool recordClips_ = false;
  std::vector<ClipPtr> startedClips_;
};

}  // namespace engine
