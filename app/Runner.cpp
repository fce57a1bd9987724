#include "app/Runner.h"

#include <SDL2/SDL.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <thread>

#include "app/Dump.h"
#include "app/Options.h"
#include "app/Scenes.h"
#include "app/Script.h"
#include "app/Sounds.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/SdlAudio.h"
#include "platform/SdlRender.h"
#include "player/PlayerTuning.h"
#include "world/SavedState.h"

namespace game {

namespace {

using engine::Vec2;
using engine::VirtualButton;

constexpr int64_t kDefaultHeadlessFrames = 60;
constexpr double kMaxFrameSeconds = 0.1;  // a stall must not become one giant step
constexpr double kTimeSlack = 1e-9;       // t=1 is due at frame 60 of 60 fps despite rounding
constexpr float kStickDeadZone = 0.25f;
constexpr float kStickFullScale = 32767.f;
constexpr const char* kWindowTitle = "Lucky Stick";

// A script line that cannot be carried out: it ends the run.
struct ScriptFailure : std::runtime_error {
  ScriptFailure(int l, const std::string& reason) : std::runtime_error(reason), line(l) {}
  int line;
};

[[noreturn]] void fail(int line, const std::string& reason) { throw ScriptFailure(line, reason); }

// Where snapshots go. With "-" the dump owns standard output: the process's
// stdout is pointed at stderr, so no stray message can break the lines.
class DumpSink {
 public:
  DumpSink() = default;
  DumpSink(const DumpSink&) = delete;
  DumpSink& operator=(const DumpSink&) = delete;
  ~DumpSink() {
    if (file_) std::fclose(file_);
  }

  bool open(const std::optional<std::string>& target) {
    if (!target) return true;
    if (*target == "-") {
      std::fflush(stdout);
      int fd = dup(STDOUT_FILENO);
      if (fd >= 0 && dup2(STDERR_FILENO, STDOUT_FILENO) >= 0) file_ = fdopen(fd, "w");
    } else {
      file_ = std::fopen(target->c_str(), "w");
    }
    if (!file_)
      std::fprintf(stderr, "luckystick: cannot write the dump to '%s' (%s)\n", target->c_str(), std::strerror(errno));
    return file_ != nullptr;
  }
  bool enabled() const { return file_ != nullptr; }
  void write(const std::string& text) {
    if (!file_ || failed_) return;
    failed_ = std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0;
    if (failed_) std::fprintf(stderr, "luckystick: writing the dump failed (%s)\n", std::strerror(errno));
  }
  bool failed() const { return failed_; }

 private:
  std::FILE* file_ = nullptr;
  bool failed_ = false;
};

// Plays a script through the engine's generic input and UI layer, exactly
// as a player's touches and clicks would arrive; never calls game code.
class ScriptPlayer {
 public:
  struct Hooks {
    std::function<void(int line)> dump;
    std::function<bool(const std::string& path)> screenshot;
  };

  ScriptPlayer(const Script& script, engine::Engine& engine, Hooks hooks)
      : script_(script), engine_(engine), hooks_(std::move(hooks)) {}

  // Runs what is due before frame `frame`, whose unscaled time is `now`:
  // the later halves of earlier commands first, then due lines in file order.
  void runDue(uint64_t frame, double now) {
    frame_ = frame;
    std::vector<Pending> due;
    auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                       [&](const Pending& p) { return p.frame > frame; });
    std::move(split, pending_.end(), std::back_inserter(due));
    pending_.erase(split, pending_.end());
    for (auto& p : due) p.act();
    const auto& cmds = script_.commands;
    while (next_ < cmds.size() && cmds[next_].time <= now + kTimeSlack) run(cmds[next_++]);
  }
  bool finished() const { return next_ >= script_.commands.size() && pending_.empty(); }
  bool quitRequested() const { return quit_; }

 private:
  struct Pending {
    uint64_t frame;
    std::function<void()> act;
  };
  struct UiTarget {
    engine::ObjectRef button;
    Vec2 centre;
  };

  void run(const ScriptCommand& c) {
    switch (c.action) {
      case ScriptAction::TapWorld: return tap(engine_.worldToScreen({c.x, c.y}));
      case ScriptAction::TapScreen: return tap({c.x, c.y});
      case ScriptAction::Press: return press(c);
      case ScriptAction::Down: return pointerDownOn(uiTarget(c.line, c.name));
      case ScriptAction::Up: return up(c);
      case ScriptAction::Drag: return drag(c);
      case ScriptAction::Joy: return engine_.input().overrideAxes({c.x, c.y});
      case ScriptAction::Key: return key(c);
      case ScriptAction::Warp: return warp(c);
      case ScriptAction::Dump: return hooks_.dump(c.line);
      case ScriptAction::Screenshot:
        if (!hooks_.screenshot(c.text)) fail(c.line, "could not save the picture '" + c.text + "'");
        return;
      case ScriptAction::Quit: quit_ = true; return;
    }
  }

  void later(uint64_t frames, std::function<void()> act) { pending_.push_back({frame_ + frames, std::move(act)}); }

  UiTarget uiTarget(int line, const std::string& name) const {
    engine::GameObject* obj = engine_.scene().find(name);
    if (!obj) fail(line, "no active object named '" + name + "'");
    if (!engine::isUiObject(*obj)) fail(line, "'" + name + "' is not a UI object");
    engine::GameObject* button = engine::buttonOf(obj);
    if (!button) fail(line, "'" + name + "' has no button in it or above it");
    return {button->ref(), engine::uiRect(*obj, engine_.screenSize()).center()};
  }

  // A touch that goes down now and up on the next frame; the UI claims it
  // when it lands on a UI element, like any touch.
  void tap(Vec2 at) {
    engine_.input().fingerDown(0, at);
    later(1, [this, at] { engine_.input().fingerUp(0, at); });
  }

  void hoverOn(const UiTarget& t) {
    engine_.input().setPointerPosition(t.centre);
    engine_.ui().hoverTo(t.button.get());
  }

  void press(const ScriptCommand& c) {
    UiTarget t = uiTarget(c.line, c.name);
    hoverOn(t);
    engine_.input().pressPointerAt(t.centre);
    if (auto* b = t.button.get()) engine_.ui().pointerDown(*b);
    if (auto* b = t.button.get()) engine_.ui().pointerUp(*b, true);
  }

  void pointerDownOn(const UiTarget& t) {
    hoverOn(t);
    engine_.input().pointerDownAt(t.centre);
    if (auto* b = t.button.get()) engine_.ui().pointerDown(*b);
  }

  void up(const ScriptCommand& c) {
    UiTarget t = uiTarget(c.line, c.name);
    engine_.input().pointerUpAt(t.centre);
    if (auto* b = t.button.get()) engine_.ui().pointerUp(*b, true);
  }

  // Down on the first object now, over the second the next frame (hover
  // follows the pointer), released there the frame after, without a click.
  void drag(const ScriptCommand& c) {
    UiTarget from = uiTarget(c.line, c.name);
    pointerDownOn(from);
    later(1, [this, &c] { engine_.input().setPointerPosition(uiTarget(c.line, c.name2).centre); });
    later(2, [this, &c, from] {
      engine_.input().pointerUpAt(uiTarget(c.line, c.name2).centre);
      engine::GameObject* b = from.button.get();
      if (!b) fail(c.line, "'" + c.name + "' went away during the drag");
      engine_.ui().pointerUp(*b, false);
    });
  }

  void key(const ScriptCommand& c) {
    engine::KeyboardHandle session = engine_.keyboard().active();
    if (!session) fail(c.line, "no keyboard is open to type into");
    session->type(c.text);
    session->finish(engine::KeyboardStatus::Done);
  }

  void warp(const ScriptCommand& c) {
    engine::GameObject* player = findPlayer(engine_.scene());
    if (!player) fail(c.line, "there is no player to warp");
    player->setPosition({c.x, c.y, player->position().z});
    if (auto* body = player->get<engine::Rigidbody>()) body->setVelocity({0, 0});
  }

  const Script& script_;
  engine::Engine& engine_;
  Hooks hooks_;
  size_t next_ = 0;
  std::vector<Pending> pending_;
  uint64_t frame_ = 0;
  bool quit_ = false;
};

// Desktop controls: SDL events and key/pad state become the engine's input.
// The mouse is finger 0; touch-screen fingers are 1 and up.
class DesktopInput {
 public:
  explicit DesktopInput(engine::SdlRender& render) : render_(render) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
      std::fprintf(stderr, "luckystick: no gamepads (%s)\n", SDL_GetError());
    SDL_StopTextInput();  // SDL starts with text input on; only the keyboard overlay wants it
  }
  DesktopInput(const DesktopInput&) = delete;
  DesktopInput& operator=(const DesktopInput&) = delete;
  ~DesktopInput() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    SDL_StopTextInput();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }

  // Feeds this frame's events; false once the window was closed.
  bool poll(engine::Engine& engine) {
    engine::Input& in = engine.input();
    for (auto [finger, pos] : deferredUps_) in.fingerUp(finger, pos);
    deferredUps_.clear();
    downThisFrame_.clear();
    syncTextInput(engine);
    for (SDL_Event e; SDL_PollEvent(&e);) handle(e, engine);
    updateHeld(engine);
    return !closed_;
  }

 private:
  struct KeyButton {
    SDL_Scancode key;
    VirtualButton button;
  };
  struct PadButton {
    SDL_GameControllerButton pad;
    VirtualButton button;
  };
  struct AxisKey {
    SDL_Scancode key;
    Vec2 direction;
  };
  static constexpr KeyButton kKeyButtons[] = {
      {SDL_SCANCODE_SPACE, VirtualButton::Jump}, {SDL_SCANCODE_1, VirtualButton::Slot1},
      {SDL_SCANCODE_2, VirtualButton::Slot2},    {SDL_SCANCODE_3, VirtualButton::Slot3},
      {SDL_SCANCODE_4, VirtualButton::Slot4},    {SDL_SCANCODE_5, VirtualButton::Slot5},
      {SDL_SCANCODE_6, VirtualButton::Slot6},    {SDL_SCANCODE_7, VirtualButton::Slot7},
  };
  static constexpr PadButton kPadButtons[] = {
      {SDL_CONTROLLER_BUTTON_A, VirtualButton::Jump},
      {SDL_CONTROLLER_BUTTON_START, VirtualButton::Pause},
  };
  static constexpr AxisKey kAxisKeys[] = {
      {SDL_SCANCODE_A, {-1, 0}}, {SDL_SCANCODE_LEFT, {-1, 0}}, {SDL_SCANCODE_D, {1, 0}},
      {SDL_SCANCODE_RIGHT, {1, 0}}, {SDL_SCANCODE_W, {0, 1}}, {SDL_SCANCODE_UP, {0, 1}},
      {SDL_SCANCODE_S, {0, -1}}, {SDL_SCANCODE_DOWN, {0, -1}},
  };

  void handle(const SDL_Event& e, engine::Engine& engine) {
    engine::Input& in = engine.input();
    switch (e.type) {
      case SDL_QUIT: closed_ = true; break;
      case SDL_APP_WILLENTERBACKGROUND: in.setFocusLost(); break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) in.setFocusLost();
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          fingerEvent(in, 0, e.type == SDL_MOUSEBUTTONDOWN, mousePoint(e.button.x, e.button.y));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) in.fingerMove(0, mousePoint(e.motion.x, e.motion.y));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: touch(e.tfinger, e.type, in); break;
      case SDL_KEYDOWN: keyDown(e.key, engine); break;
      case SDL_KEYUP:
        if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE) escapeTyping_ = false;
        break;
      case SDL_TEXTINPUT:
        if (auto session = engine.keyboard().active()) session->type(e.text.text);
        break;
      case SDL_CONTROLLERDEVICEADDED: addPad(e.cdevice.which); break;
      case SDL_CONTROLLERDEVICEREMOVED: removePad(e.cdevice.which); break;
      default: break;
    }
  }

  Vec2 mousePoint(int x, int y) const { return render_.windowToOutput({float(x), float(y)}); }

  // A release in the same frame as its press waits for the next frame, so
  // the touch is seen as begun and then as ended.
  void fingerEvent(engine::Input& in, int finger, bool down, Vec2 pos) {
    if (down) {
      in.fingerDown(finger, pos);
      downThisFrame_.push_back(finger);
    } else if (std::find(downThisFrame_.begin(), downThisFrame_.end(), finger) != downThisFrame_.end()) {
      deferredUps_.push_back({finger, pos});
    } else {
      in.fingerUp(finger, pos);
    }
  }

  void touch(const SDL_TouchFingerEvent& f, Uint32 type, engine::Input& in) {
    Vec2 out = render_.outputSize();
    Vec2 pos{f.x * out.x, f.y * out.y};
    if (type == SDL_FINGERDOWN) return fingerEvent(in, touchSlot(f.fingerId), true, pos);
    auto it = fingers_.find(f.fingerId);
    if (it == fingers_.end()) return;
    if (type == SDL_FINGERMOTION) return in.fingerMove(it->second, pos);
    fingerEvent(in, it->second, false, pos);
    fingers_.erase(it);
  }

  // The lowest free finger number from 1 up.
  int touchSlot(SDL_FingerID id) {
    if (auto it = fingers_.find(id); it != fingers_.end()) return it->second;
    int slot = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == slot; })) ++slot;
    fingers_[id] = slot;
    return slot;
  }

  // While the keyboard overlay is open, keys edit its text instead of playing.
  void keyDown(const SDL_KeyboardEvent& k, engine::Engine& engine) {
    engine::KeyboardHandle session = engine.keyboard().active();
    if (!session) return;
    switch (k.keysym.scancode) {
      case SDL_SCANCODE_BACKSPACE: session->backspace(); break;
      case SDL_SCANCODE_RETURN:
      case SDL_SCANCODE_KP_ENTER:
        if (!k.repeat) session->finish(engine::KeyboardStatus::Done);
        break;
      case SDL_SCANCODE_ESCAPE:
        if (!k.repeat) session->finish(engine::KeyboardStatus::Canceled);
        escapeTyping_ = true;  // this Esc closed the keyboard; it must not pause too
        break;
      default: break;
    }
  }

  void addPad(int deviceIndex) {
    if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex)) {
      SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
      if (!pads_.emplace(id, pad).second) SDL_GameControllerClose(pad);  // already open
    }
  }

  void removePad(SDL_JoystickID id) {
    if (auto it = pads_.find(id); it != pads_.end()) {
      SDL_GameControllerClose(it->second);
      pads_.erase(it);
    }
  }

  // The first pad whose left stick is out of its dead zone (up is +y).
  Vec2 stickAxes() const {
    for (auto& [id, pad] : pads_) {
      Vec2 v{SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX) / kStickFullScale,
             -SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY) / kStickFullScale};
      if (v.length() > kStickDeadZone) return {std::clamp(v.x, -1.f, 1.f), std::clamp(v.y, -1.f, 1.f)};
    }
    return {};
  }

  void updateHeld(engine::Engine& engine) {
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    const bool playing = !engine.keyboard().active();
    std::array<bool, size_t(VirtualButton::Count)> held{};
    Vec2 axes;
    bool anyAxisKey = false;
    if (playing) {
      for (auto [key, button] : kKeyButtons) held[size_t(button)] |= keys[key] != 0;
      held[size_t(VirtualButton::Pause)] |= keys[SDL_SCANCODE_ESCAPE] && !escapeTyping_;
      for (auto [key, dir] : kAxisKeys)
        if (keys[key]) {
          axes = axes + dir;
          anyAxisKey = true;
        }
    }
    for (auto& [id, pad] : pads_)
      for (auto [padButton, button] : kPadButtons) held[size_t(button)] |= SDL_GameControllerGetButton(pad, padButton);
    for (size_t b = 0; b < held.size(); ++b) engine.input().setButton(VirtualButton(b), held[b]);
    engine.input().setAxes(anyAxisKey ? Vec2{std::clamp(axes.x, -1.f, 1.f), std::clamp(axes.y, -1.f, 1.f)}
                                      : stickAxes());
  }

  void syncTextInput(engine::Engine& engine) {
    const bool want = engine.keyboard().active() != nullptr;
    if (want && !SDL_IsTextInputActive()) SDL_StartTextInput();
    if (!want && SDL_IsTextInputActive()) SDL_StopTextInput();
  }

  engine::SdlRender& render_;
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
  std::map<SDL_FingerID, int> fingers_;
  std::vector<int> downThisFrame_;
  std::vector<std::pair<int, Vec2>> deferredUps_;
  bool closed_ = false;
  bool escapeTyping_ = false;
};

// Window frames: real time between frames, clamped, paced to a frame rate.
class FramePacer {
 public:
  double beginFrame(int fps) {
    const uint64_t now = SDL_GetPerformanceCounter();
    const double dt = started_ ? double(now - frameStart_) / double(SDL_GetPerformanceFrequency()) : 1.0 / fps;
    started_ = true;
    frameStart_ = now;
    return std::min(dt, kMaxFrameSeconds);
  }
  void waitForNextFrame(int fps) const {
    const double spent = double(SDL_GetPerformanceCounter() - frameStart_) / double(SDL_GetPerformanceFrequency());
    const double left = 1.0 / fps - spent;
    if (left > 0) SDL_Delay(Uint32(left * 1000));
  }

 private:
  uint64_t frameStart_ = 0;
  bool started_ = false;
};

std::optional<int64_t> frameLimit(const Options& o) {
  if (o.frames) return *o.frames;
  if (o.seconds) return int64_t(std::llround(std::min(*o.seconds * o.framesPerSecond(), 9e18)));
  return std::nullopt;
}

uint64_t clockSeed() {
  return uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
}

// One run of the game, from building the engine to the final dump.
class Game {
 public:
  Game(const Options& options, const Script* script, DumpSink& dump)
      : options_(options), script_(script), dump_(dump) {}

  int run() {
    if (!buildEngine()) return kExitFailed;
    if (script_)
      player_ = std::make_unique<ScriptPlayer>(
          *script_, *engine_,
          ScriptPlayer::Hooks{[this](int line) { scriptDump(line); },
                              [this](const std::string& path) { return renderAndSave(path); }});
    try {
      if (options_.headless)
        runHeadless();
      else
        runWindow();
    } catch (const ScriptFailure& f) {
      std::cerr << scriptError(script_->file, f.line, f.what()) << "\n";
      return kExitBadInput;
    }
    return finish();
  }

 private:
  bool wantsPictures() const {
    return options_.screenshotPath || (script_ && script_->uses(ScriptAction::Screenshot));
  }

  std::unique_ptr<engine::RenderBackend> makeRender() {
    std::unique_ptr<engine::SdlRender> sdl;
    if (!options_.headless)
      sdl = engine::SdlRender::createWindow(kWindowTitle, options_.width, options_.height);
    else if (wantsPictures())
      sdl = engine::SdlRender::createOffscreen(options_.width, options_.height);
    else
      return std::make_unique<engine::NullRender>(Vec2{float(options_.width), float(options_.height)});
    sdl_ = sdl.get();
    return sdl;
  }

  std::unique_ptr<engine::AudioBackend> makeAudio() {
    if (!options_.headless)
      if (auto mixer = engine::SdlMixerAudio::open()) {
        // Sounds are made on first play; with a device to hear them they are
        // made ahead on a worker, so no first sound holds up a frame.
        soundsAhead_ = std::jthread(sounds::makeAheadOfPlay);
        return mixer;
      }
    return std::make_unique<engine::SilentAudio>();
  }

  bool buildEngine() {
    auto render = makeRender();
    if (!render) return false;  // the backend said why on stderr
    engine::EngineConfig config;
    config.screen = {float(options_.width), float(options_.height)};
    config.gravity = tuning::kGravity;
    config.seed = options_.seed.value_or(clockSeed());
    config.platform = engine::Platform::Other;
    auto store = engine::Store::open(options_.storePath);
    if (options_.level) store->setInt(keys::globalLevel, *options_.level);
    engine_ = std::make_unique<engine::Engine>(config, std::move(render), makeAudio(), std::move(store));
    registerScenes(*engine_, makeContent());
    if (!engine_->hasScene(options_.scene)) {
      std::cerr << "luckystick: the game has no scene '" << options_.scene << "'\n";
      return false;
    }
    engine_->loadSceneNow(options_.scene);
    if (sdl_ && !options_.headless) desktop_ = std::make_unique<DesktopInput>(*sdl_);
    return true;
  }

  // Script commands, then one engine frame; input is already fed.
  void step(uint64_t frame, double now, double dt) {
    if (player_) player_->runDue(frame, now);
    engine_->frame(dt);
  }

  bool stopRequested() const { return engine_->quitRequested() || (player_ && player_->quitRequested()); }

  // Frames of exactly 1/fps, as fast as possible; nothing here reads a clock,
  // so the same seed, store and script give the same run.
  void runHeadless() {
    const int fps = options_.framesPerSecond();
    const auto limit = frameLimit(options_);
    bool lastFrame = false;  // the script is done: one more frame, then stop
    for (uint64_t k = 0;; ++k) {
      if (limit ? int64_t(k) >= *limit : !player_ && int64_t(k) >= kDefaultHeadlessFrames) break;
      engine_->input().beginFrame();
      step(k, double(k) / fps, 1.0 / fps);
      if (stopRequested() || (lastFrame && !limit)) break;
      lastFrame = player_ && player_->finished();
    }
  }

  int targetFps() const {
    const int fps = options_.fps.value_or(engine_->targetFrameRate());
    return fps > 0 ? fps : Options::kDefaultFps;
  }

  void runWindow() {
    const auto limit = frameLimit(options_);
    FramePacer pacer;
    double clock = 0;
    for (uint64_t k = 0; !limit || int64_t(k) < *limit; ++k) {
      const double dt = pacer.beginFrame(targetFps());
      engine_->input().beginFrame();
      if (!desktop_->poll(*engine_)) break;
      clock = k == 0 ? 0 : clock + dt;  // the engine's unscaled time of this frame
      step(k, clock, dt);
      const bool last = stopRequested() || (limit && int64_t(k) + 1 >= *limit);
      finalFrameCaptured_ = last && options_.screenshotPath;
      if (finalFrameCaptured_) sdl_->captureNextFrame();
      engine_->renderFrame();
      if (last) break;
      pacer.waitForNextFrame(targetFps());
    }
  }

  void scriptDump(int line) {
    if (dump_.enabled()) return dump_.write(snapshot(*engine_));
    if (!warnedNoDump_)
      std::cerr << scriptError(script_->file, line, "dump without --dump: no snapshot is written") << "\n";
    warnedNoDump_ = true;
  }

  bool renderAndSave(const std::string& path) {
    if (sdl_) sdl_->captureNextFrame();
    engine_->renderFrame();
    return engine_->render().saveScreenshot(path);
  }

  int finish() {
    if (dump_.enabled() && !(script_ && script_->uses(ScriptAction::Dump))) dump_.write(snapshot(*engine_));
    bool pictureSaved = true;
    if (options_.screenshotPath)
      pictureSaved = finalFrameCaptured_ ? engine_->render().saveScreenshot(*options_.screenshotPath)
                                         : renderAndSave(*options_.screenshotPath);
    return pictureSaved && !dump_.failed() ? kExitOk : kExitFailed;
  }

  const Options& options_;
  const Script* script_;
  DumpSink& dump_;
  engine::SdlRender* sdl_ = nullptr;  // owned by the engine
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<DesktopInput> desktop_;
  std::unique_ptr<ScriptPlayer> player_;
  bool finalFrameCaptured_ = false;
  bool warnedNoDump_ = false;
  std::jthread soundsAhead_;  // joined before anything else of the run goes
};

}  // namespace

int runGame(const Options& options) {
  std::optional<Script> script;
  if (options.scriptPath) {
    ScriptResult loaded = loadScript(*options.scriptPath);
    if (!loaded.script) {
      std::cerr << loaded.error << "\n";
      return kExitBadInput;
    }
    script = std::move(loaded.script);
  }
  DumpSink dump;
  if (!dump.open(options.dumpTarget)) return kExitFailed;
  Game game(options, script ? &*script : nullptr, dump);
  return game.run();
}

}  // namespace game
