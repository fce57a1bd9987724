#include "app/Runner.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <thread>

#include "app/Config.h"
#include "app/Dump.h"
#include "app/LevelProof.h"
#include "app/Options.h"
#include "app/Scenes.h"
#include "app/Script.h"
#include "app/ScriptWorld.h"
#include "bot/Autoplay.h"
#include "platform/DesktopInput.h"
#include "platform/DesktopWindow.h"
#include "app/Sounds.h"
#include "platform/Engine.h"
#include "platform/FramePacer.h"
#include "platform/Files.h"
#include "platform/Physics.h"
#include "platform/SdlAudio.h"
#include "platform/SdlRender.h"
#include "platform/StopSignals.h"
#include "player/PlayerTuning.h"
#include "world/LevelChoice.h"
#include "world/LevelLink.h"
#include "world/ProofTask.h"
#include "world/SavedState.h"
#include "world/WorldBounds.h"
#include "world/display.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "platform/BrowserPage.h"
#endif

namespace game {

namespace {

using engine::Vec2;

constexpr int64_t kDefaultHeadlessFrames = 60;
constexpr double kMaxFrameSeconds = 0.1;  // a stall must not become one giant step
constexpr double kTimeSlack = 1e-9;       // t=1 is due at frame 60 of 60 fps despite rounding
constexpr const char* kWindowTitle = "Lucky Stick";

// A script line that cannot be carried out: it ends the run.
// A line that is fine but whose file cannot be written ends it as any
// failed output does (exit 1), not as bad input.
struct ScriptFailure : std::runtime_error {
  ScriptFailure(int l, const std::string& reason, int exitStatus = kExitBadInput)
      : std::runtime_error(reason), line(l), status(exitStatus) {}
  int line;
  int status;
};

[[noreturn]] void fail(int line, const std::string& reason, int status = kExitBadInput) {
  throw ScriptFailure(line, reason, status);
}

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
      // A reader that has seen enough (`| head -1`) closes the pipe: that
      // ends the run quietly instead of killing it.
      std::signal(SIGPIPE, SIG_IGN);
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
    if (!file_ || failed_ || readerGone_) return;
    if (std::fwrite(text.data(), 1, text.size(), file_) == text.size() && std::fflush(file_) == 0) return;
    readerGone_ = errno == EPIPE;
    failed_ = !readerGone_;
    if (failed_) std::fprintf(stderr, "luckystick: writing the dump failed (%s)\n", std::strerror(errno));
  }
  bool failed() const { return failed_; }
  // Whoever read the dump has stopped reading: nothing more is worth doing.
  bool readerGone() const { return readerGone_; }

 private:
  std::FILE* file_ = nullptr;
  bool failed_ = false;
  bool readerGone_ = false;
};

// Plays a script through the engine's generic input and UI layer, exactly
// as a player's touches and clicks would arrive; only the set-up commands
// (give, spawn) reach into the game.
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
      case ScriptAction::Give: return carryOut(c, giveItems(c.index, c.count));
      case ScriptAction::Spawn: return carryOut(c, spawnTemplate(c.name == "block", c.index, c.x, c.y));
      case ScriptAction::Dump: return hooks_.dump(c.line);
      case ScriptAction::Screenshot: return screenshot(c);
      case ScriptAction::Quit: quit_ = true; return;
    }
  }

  // A FIFO at the picture's path would hold the run until something reads it.
  void screenshot(const ScriptCommand& c) {
    if (std::string kind = engine::nonRegularKind(c.text); !kind.empty())
      fail(c.line, "the picture '" + c.text + "' is " + kind + ", not a regular file");
    if (!hooks_.screenshot(c.text)) fail(c.line, "could not save the picture '" + c.text + "'", kExitFailed);
  }

  // Set-up commands report why they could not be done; that ends the run.
  static void carryOut(const ScriptCommand& c, const std::string& problem) {
    if (!problem.empty()) fail(c.line, problem);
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
  // The later halves keep copies: the bot's live script grows under them.
  void drag(const ScriptCommand& c) {
    UiTarget from = uiTarget(c.line, c.name);
    pointerDownOn(from);
    later(1, [this, c] { engine_.input().setPointerPosition(uiTarget(c.line, c.name2).centre); });
    later(2, [this, c, from] {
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
    // Far outside the world the player would neither land nor fall to its end.
    const float x = std::clamp(c.x, kWorldLeft, kWorldRight), y = std::clamp(c.y, kWorldBottom, kWorldTop);
    player->setPosition({x, y, player->position().z});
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

std::optional<int64_t> frameLimit(const Options& o) {
  if (o.frames) return *o.frames;
  if (o.seconds) return int64_t(std::llround(std::min(*o.seconds * o.framesPerSecond(), 9e18)));
  return std::nullopt;
}

// The files a run writes must be plain ones or not exist yet: a FIFO would
// stall the run, a directory or a device is a slip of the hand. (The script
// is checked where it is read.)
bool plainFilesGiven(const Options& o) {
  std::vector<std::pair<const char*, std::string>> given{{"--store", o.storePath}};
  if (o.dumpTarget && *o.dumpTarget != "-") given.emplace_back("--dump", *o.dumpTarget);
  if (o.screenshotPath) given.emplace_back("--screenshot", *o.screenshotPath);
  if (o.configPath) given.emplace_back("--config", *o.configPath);
  if (o.recordPath) given.emplace_back("--record", *o.recordPath);
  if (o.exportLevel) given.emplace_back("--export-level", o.exportPath);
  if (o.levelFilePath) given.emplace_back("--level-file", *o.levelFilePath);
  for (const auto& [option, path] : given)
    if (std::string kind = engine::nonRegularKind(path); !kind.empty()) {
      std::cerr << "luckystick: " << option << " '" << path << "' is " << kind << ", not a regular file\n";
      return false;
    }
  return true;
}

uint64_t clockSeed() {
  return uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
}

// One run of the game, from building the engine to the final dump.
class Game {
 public:
  Game(const Options& options, const Settings& settings, const Script* script, DumpSink& dump,
       std::shared_ptr<LevelChoice> choice, bool insideAnother = false)
      : options_(options), settings_(settings), script_(script), dump_(dump), choice_(std::move(choice)) {
    if (!insideAnother) signals_.emplace();
  }
  ~Game() {
    if (signals_) signals_->standDown();  // the watcher never reaches an engine that is going
  }
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  int run() {
    if (!start()) return kExitFailed;
    try {
      while (advance())
        if (!options_.headless) pacer_.waitForNextFrame(targetFps());
    } catch (const ScriptFailure& f) {
      return scriptFailed(f);
    }
    return finish();
  }

  // Builds the engine and the script player; false (said why) when it cannot.
  bool start() {
    if (!buildEngine()) return false;
    if (options_.autoplay && !startAutoplay()) return false;
    started_ = std::chrono::steady_clock::now();
    if (script_)
      player_ = std::make_unique<ScriptPlayer>(
          *script_, *engine_,
          ScriptPlayer::Hooks{[this](int line) { scriptDump(line); },
                              [this](const std::string& path) { return renderAndSave(path); }});
    return true;
  }

  // Plays the next frame; false once the run is over. A bad script line
  // throws ScriptFailure.
  bool advance() { return options_.headless ? headlessFrame() : windowFrame(); }

  // A frame that is not played: the game stands still, what comes in is
  // taken and let go (no touch acts once play goes on), and the clock
  // keeps pace so the next frame played is an ordinary one.
  void standStill() {
    if (options_.headless || !desktop_) return;
    pacer_.beginFrame(targetFps(), kMaxFrameSeconds);
    engine_->input().beginFrame();
    desktop_->poll(*engine_);
    engine_->input().forgetTouches();
  }

  // False while a --realtime headless run waits for its next frame's moment.
  bool nextFrameDue() const {
    return !options_.headless || !options_.realtime || std::chrono::steady_clock::now() >= headlessMoment(frameIndex_);
  }

  int scriptFailed(const ScriptFailure& f) {
    if (signals_) signals_->standDown();
    std::cerr << scriptError(script_->file, f.line, f.what()) << "\n";
    engine_->shutdown();
    return f.status;
  }

  // A run for a tool, not a player: the bot's report is kept instead of
  // printed, and the run may end once the level is completed.
  void playForTool(std::string* report, bool untilCompleted) {
    untilCompleted_ = untilCompleted;
    reportTo_ = report;
  }
  bool completed() const { return completed_; }
  engine::Engine* engine() { return engine_.get(); }
  int stopSignal() const { return signals_ ? signals_->received() : 0; }

  // Ends the run: the final snapshot and picture. Returns the exit status.
  int finish() {
    if (const display* d = display::find()) completed_ = !d->isMenuScene() && d->levelFinished;
    const int played = autoplay_ ? autoplayStatus() : kExitOk;
    const int shown = finishOutputs();
    return shown != kExitOk ? shown : played;
  }

  int autoplayStatus() const {
    if (reportTo_)
      *reportTo_ = autoplay_->report();
    else
      std::cerr << autoplay_->report() << "\n";
    if (autoplay_->recordFailed()) {
      std::cerr << "luckystick: writing the record failed\n";
      return kExitFailed;
    }
    const bot::Verdict v = autoplay_->verdict();
    return v == bot::Verdict::Completed || v == bot::Verdict::Playing ? kExitOk : kExitFailed;
  }

  int finishOutputs() {
    if (signals_) signals_->standDown();
    // However the run ends, a level in play keeps what a pause would keep.
    engine_->shutdown();
    if (window_) window_->remember();
    if (dump_.enabled() && !(script_ && script_->uses(ScriptAction::Dump))) dump_.write(snapshot(*engine_));
    bool pictureSaved = true;
    if (options_.screenshotPath)
      pictureSaved = finalFrameCaptured_ ? engine_->render().saveScreenshot(*options_.screenshotPath)
                                         : renderAndSave(*options_.screenshotPath);
    if (!pictureSaved || dump_.failed()) return kExitFailed;
    return stopSignal() ? kExitSignalled + stopSignal() : kExitOk;
  }

 private:
  bool wantsPictures() const {
    return options_.screenshotPath || (script_ && script_->uses(ScriptAction::Screenshot));
  }

  std::unique_ptr<engine::RenderBackend> makeRender() {
    std::unique_ptr<engine::SdlRender> sdl;
    if (!options_.headless) {
      // Without a display SDL would run on in an invisible window.
      if (const std::string why = engine::DesktopWindow::missingDisplay(); !why.empty()) {
        std::cerr << "luckystick: cannot open a window: " << why
                  << ".\nPlay needs a display; use --headless to run without one.\n";
        return nullptr;
      }
      sdl = engine::SdlRender::createWindow(kWindowTitle, options_.width, options_.height);
    }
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
        // made ahead on a worker, so no first sound holds up a frame. The
        // browser build has no threads: there every clip waits for its first play.
#ifndef __EMSCRIPTEN__
        soundsAhead_ = std::jthread(sounds::makeAheadOfPlay);
#endif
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
    config.platform = options_.platform;
    config.adFill = options_.adFill;
    config.openLinks = !options_.headless;  // headless runs only keep the links
    config.windowed = !options_.headless;
    config.web.caFile = settings_.caFile;
    auto store = engine::Store::open(options_.storePath);
#ifdef __EMSCRIPTEN__
    store->setCommitListener(engine::browser::saveFilesSoon);  // a closed tab loses nothing
#endif
    if (options_.level) store->setInt(keys::globalLevel, *options_.level);
    engine_ = std::make_unique<engine::Engine>(config, std::move(render), makeAudio(), std::move(store));
    engine_->recordClipStarts(dump_.enabled());  // snapshots list the clips started since the last one
    registerScenes(*engine_, makeContent(), settings_.ads, choice_);
    if (!engine_->hasScene(options_.scene)) {
      std::cerr << "luckystick: the game has no scene '" << options_.scene << "'\n";
      return false;
    }
    // The window takes its remembered size before the scene lays itself out.
    if (sdl_ && !options_.headless) {
      window_ = std::make_unique<engine::DesktopWindow>(sdl_->window(), engine_->store(), options_.sizeGiven);
      desktop_ = std::make_unique<engine::DesktopInput>(*sdl_, window_.get());
    }
    engine_->loadSceneNow(options_.scene);
#ifndef __EMSCRIPTEN__
    // A stop signal in a frame that runs long keeps the save on exit, from
    // what the game staged at its last frame, and ends the run in time. The
    // grace is the longest frame the loop plans for, and the wait for it.
    const double grace = kMaxFrameSeconds + 1.0 / targetFps();
    if (signals_) signals_->watchOverruns(grace, [&store = engine_->store()] { store.writeStaged(); });
#endif
    return true;
  }

  // The bot plays through a script of its own that grows as it goes: its
  // lines are parsed and run by the same script player, at the same point
  // of the frame, as a --script file's, so a record replays frame for frame.
  bool startAutoplay() {
    autoplay_ = std::make_unique<bot::Autoplay>();
    botScript_.file = options_.recordPath.value_or("autoplay");
    if (options_.recordPath) {
      std::string problem = autoplay_->startRecording(*options_.recordPath);
      if (!problem.empty()) {
        std::cerr << "luckystick: " << problem << "\n";
        return false;
      }
    }
    botLine_ = 1;  // the record's first line is its heading
    script_ = &botScript_;
    return true;
  }

  void feedBot(double now) {
    for (const std::string& line : autoplay_->linesFor(*engine_, now)) {
      ScriptResult parsed = parseScript(line, botScript_.file);
      ++botLine_;
      if (!parsed.script) fail(botLine_, "the bot wrote a line the script cannot run: " + line);
      for (ScriptCommand& c : parsed.script->commands) {
        c.line = botLine_;
        botScript_.commands.push_back(std::move(c));
      }
    }
  }

  bool scriptDone() const { return player_ && player_->finished() && !(autoplay_ && !autoplay_->done()); }

  // Script commands, then one engine frame; input is already fed.
  void step(uint64_t frame, double now, double dt) {
    if (autoplay_ && !autoplay_->done()) feedBot(now);
    if (player_) player_->runDue(frame, now);
    engine_->frame(dt);
  }

  bool stopRequested() const {
    return engine_->quitRequested() || (player_ && player_->quitRequested()) || stopSignal() != 0 ||
           dump_.readerGone() || (untilCompleted_ && levelCompleted());
  }

  static bool levelCompleted() {
    const display* d = display::find();
    return d && !d->isMenuScene() && d->levelFinished;
  }

  // The wall-clock moment frame k of a --realtime headless run is due.
  std::chrono::steady_clock::time_point headlessMoment(uint64_t k) const {
    return started_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                          std::chrono::duration<double>(double(k) / options_.framesPerSecond()));
  }

  // Frames of exactly 1/fps, as fast as possible; nothing here reads a clock,
  // so the same seed, store and script give the same run. With --realtime
  // each frame waits for its moment on the wall clock, so what arrives from
  // the network has the time it would have in play.
  bool headlessFrame() {
    const int fps = options_.framesPerSecond();
    const auto limit = frameLimit(options_);
    const uint64_t k = frameIndex_++;
    if (limit ? int64_t(k) >= *limit : !player_ && int64_t(k) >= kDefaultHeadlessFrames) return false;
    if (options_.realtime) std::this_thread::sleep_until(headlessMoment(k));
    engine_->input().beginFrame();
    step(k, double(k) / fps, 1.0 / fps);
    if (stopRequested() || (scriptDoneLastFrame_ && !limit)) return false;
    scriptDoneLastFrame_ = scriptDone();
    return true;
  }

  int targetFps() const {
    const int fps = options_.fps.value_or(engine_->targetFrameRate());
    return fps > 0 ? fps : Options::kDefaultFps;
  }

  bool windowFrame() {
    const auto limit = frameLimit(options_);
    const uint64_t k = frameIndex_++;
    if (limit && int64_t(k) >= *limit) return false;
    const double dt = pacer_.beginFrame(targetFps(), kMaxFrameSeconds);
    engine_->input().beginFrame();
    if (!desktop_->poll(*engine_)) return false;
    clock_ = k == 0 ? 0 : clock_ + dt;  // the engine's unscaled time of this frame
    step(k, clock_, dt);
    const bool last = stopRequested() || (limit && int64_t(k) + 1 >= *limit);
    finalFrameCaptured_ = last && options_.screenshotPath;
    if (finalFrameCaptured_) sdl_->captureNextFrame();
    engine_->renderFrame();
    return !last;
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

  const Options& options_;
  const Settings& settings_;
  const Script* script_;
  DumpSink& dump_;
  std::shared_ptr<LevelChoice> choice_;
  // First: the window and audio then leave SIGINT and SIGTERM to us. A tool's
  // run inside a game (a proof beside the editor) leaves them to that game.
  std::optional<engine::StopSignals> signals_;
  engine::SdlRender* sdl_ = nullptr;  // owned by the engine
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::DesktopWindow> window_;
  std::unique_ptr<engine::DesktopInput> desktop_;
  std::unique_ptr<ScriptPlayer> player_;
  std::unique_ptr<bot::Autoplay> autoplay_;
  Script botScript_;
  int botLine_ = 0;
  engine::FramePacer pacer_;
  std::chrono::steady_clock::time_point started_;
  uint64_t frameIndex_ = 0;
  double clock_ = 0;
  bool scriptDoneLastFrame_ = false;  // then one more frame, and the run stops
  bool finalFrameCaptured_ = false;
  bool warnedNoDump_ = false;
  bool untilCompleted_ = false;
  bool completed_ = false;
  std::string* reportTo_ = nullptr;
#ifndef __EMSCRIPTEN__
  std::jthread soundsAhead_;  // joined before anything else of the run goes
#endif
};

#ifdef __EMSCRIPTEN__
// In the browser the page owns the frame loop: the run lives on the heap,
// and each display frame plays one frame (a headless run as many as fit
// in a slice of it, so the page stays responsive).
class BrowserRun {
 public:
  BrowserRun(const Options& options, Settings settings, std::optional<Script> script,
             std::shared_ptr<LevelChoice> choice)
      : options_(options),
        settings_(std::move(settings)),
        script_(std::move(script)),
        game_(options_, settings_, script_ ? &*script_ : nullptr, dump_, std::move(choice)) {}

  DumpSink& dump() { return dump_; }
  bool start() { return game_.start(); }

  // One display frame; the exit status once the run is over.
  std::optional<int> tick() {
    const double sliceEnd = emscripten_get_now() + kHeadlessSliceMs;
    // A phone held upright: its page asks to turn it, and play waits.
    if (!options_.headless && engine::browser::pageCovered()) {
      game_.standStill();
      return std::nullopt;
    }
    try {
      do {
        if (!game_.nextFrameDue()) break;
        if (!game_.advance()) return game_.finish();
      } while (options_.headless && emscripten_get_now() < sliceEnd);
    } catch (const ScriptFailure& f) {
      return game_.scriptFailed(f);
    } catch (const std::exception& e) {
      std::cerr << "luckystick: stopped by an error: " << e.what() << "\n";
      return kExitFailed;
    }
    if (!firstFrameReported_) engine::browser::reportFirstFrame();
    firstFrameReported_ = true;
    return std::nullopt;
  }

  static void onFrame(void* self) {
    auto* run = static_cast<BrowserRun*>(self);
    if (const std::optional<int> status = run->tick()) {
      emscripten_cancel_main_loop();
      delete run;  // closes the store and the window before the page hears of the end
      engine::browser::reportExit(*status);
    }
  }

 private:
  static constexpr double kHeadlessSliceMs = 12;
  const Options options_;
  const Settings settings_;
  const std::optional<Script> script_;
  DumpSink dump_;
  Game game_;
  bool firstFrameReported_ = false;
};

int startInBrowser(const Options& options, Settings settings, std::optional<Script> script,
                   std::shared_ptr<LevelChoice> choice) {
  auto run = std::make_unique<BrowserRun>(options, std::move(settings), std::move(script), std::move(choice));
  if (!run->dump().open(options.dumpTarget)) return kExitFailed;
  if (!run->start()) return kExitFailed;
  emscripten_set_main_loop_arg(&BrowserRun::onFrame, run.release(), 0, false);
  return kExitRunning;
}
#endif

// A folder of its own for one tool run's store and record, removed after.
class ScratchDir {
 public:
  ScratchDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "luckystick-XXXXXX").string();
    if (mkdtemp(tmpl.data())) path_ = tmpl;
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  bool made() const { return !path_.empty(); }
  std::string file(const char* name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::vector<std::string> linesOf(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::shared_ptr<LevelChoice> choiceOf(const LevelFile& level) {
  auto choice = std::make_shared<LevelChoice>();
  choice->file = level;
  return choice;
}

Options toolOptions(uint64_t seed, const ScratchDir& dir) {
  Options o;
  o.headless = true;
  o.scene = "Staza1";
  o.seed = seed;
  o.storePath = dir.file("store.sqlite");
  return o;
}

// --level-link FILE: the level packed for a page address, on standard output.
int printLevelLink(const std::string& path) {
  const LevelFileResult loaded = loadLevelFile(path);
  if (!loaded.level) {
    std::cerr << "luckystick: " << loaded.error << "\n";
    return kExitBadInput;
  }
  std::cout << "levelData=" << packLevelText(writeLevelFile(*loaded.level)) << "\n";
  return kExitOk;
}

// --levelData DATA: the level a link holds.
LevelFileResult levelFromLink(const std::string& data) {
  const std::optional<std::string> text = unpackLevelText(data);
  if (!text) return {std::nullopt, "levelData: not a packed level file"};
  LevelFileResult r = parseLevelFile(*text);
  if (!r.level) r.error = "levelData: " + r.error;
  return r;
}

// --export-level N FILE: the level as a file, and nothing else.
int exportLevel(const Options& options) {
  const std::optional<LevelFile> level = exportBuiltInLevel(*options.exportLevel);
  const std::string problem = level ? saveLevelFile(*level, options.exportPath) : "there is no such level";
  if (problem.empty()) return kExitOk;
  std::cerr << "luckystick: --export-level: " << problem << "\n";
  return kExitFailed;
}

}  // namespace

LevelRun botPlaysLevel(const LevelFile& level, uint64_t seed) {
  LevelRun result;
  ScratchDir dir;
  if (!dir.made()) return {false, {}, "no scratch folder for the run"};
  Options o = toolOptions(seed, dir);
  o.autoplay = true;
  o.recordPath = dir.file("record.txt");
  auto choice = choiceOf(level);
  const Settings settings;
  DumpSink dump;
  Game game(o, settings, nullptr, dump, choice, engine::Engine::current() != nullptr);
  game.playForTool(&result.report, false);  // the bot ends its own run
  game.run();
  result.completed = game.completed();
  result.record = linesOf(*o.recordPath);
  return result;
}

LevelRun replayOnLevel(const LevelFile& level, uint64_t seed, const std::vector<std::string>& script, double seconds) {
  LevelRun result;
  ScratchDir dir;
  if (!dir.made()) return {false, {}, "no scratch folder for the run"};
  std::string text;
  for (const std::string& line : script) text += line + "\n";
  ScriptResult parsed = parseScript(text, "proof");
  if (!parsed.script) return {false, {}, parsed.error};
  Options o = toolOptions(seed, dir);
  o.seconds = seconds;
  auto choice = choiceOf(level);
  const Settings settings;
  DumpSink dump;
  Game game(o, settings, &*parsed.script, dump, choice, engine::Engine::current() != nullptr);
  game.playForTool(&result.report, true);
  if (game.run() == kExitBadInput) result.report = "the proof's script stopped the run";
  result.completed = game.completed();
  return result;
}

namespace {

// Puts the game's own engine back as the current one when a slice ends.
class KeepCurrentEngine {
 public:
  KeepCurrentEngine() : outer_(engine::Engine::current()) {}
  ~KeepCurrentEngine() { engine::Engine::setCurrent(outer_); }
  KeepCurrentEngine(const KeepCurrentEngine&) = delete;
  KeepCurrentEngine& operator=(const KeepCurrentEngine&) = delete;

 private:
  engine::Engine* outer_;
};

class SlicedProof : public ProofTask {
 public:
  explicit SlicedProof(const LevelFile& level) : level_(level) { level_.proof.reset(); }
  ~SlicedProof() override {
    KeepCurrentEngine keep;
    game_.reset();
  }

  bool step() override {
    KeepCurrentEngine keep;
    if (done_) return false;
    if (!game_ && !startSeed()) return false;
    engine::Engine::setCurrent(game_->engine());
    for (int i = 0; i < kFramesPerSlice; ++i, ++frames_)
      if (!game_->advance()) {
        endSeed();
        break;
      }
    return !done_;
  }

  std::string progress() const override {
    if (proof_) return "Proven with seed " + std::to_string(proof_->seed);
    if (done_) return "Not proven: the bot could not win it (" + report_ + ")";
    return "Proving: seed " + std::to_string(kProofSeeds[seedIndex_]) + ", " + std::to_string(frames_ / 60) +
           " s of play";
  }
  std::optional<LevelProof> proof() const override { return proof_; }

 private:
  static constexpr int kFramesPerSlice = 40;

  bool startSeed() {
    if (seedIndex_ >= std::size(kProofSeeds)) {
      done_ = true;
      return false;
    }
    dir_ = std::make_unique<ScratchDir>();
    options_ = toolOptions(kProofSeeds[seedIndex_], *dir_);
    options_.autoplay = true;
    options_.recordPath = dir_->file("record.txt");
    frames_ = 0;
    game_ = std::make_unique<Game>(options_, settings_, nullptr, dump_, choiceOf(level_), true);
    game_->playForTool(&report_, false);
    return game_->start();
  }

  void endSeed() {
    game_->finish();
    const bool won = game_->completed();
    game_.reset();
    LevelFile proved = level_;
    proved.proof = LevelProof{kProofSeeds[seedIndex_], linesOf(*options_.recordPath)};
    dir_.reset();
    if (won && proofHolds(proved)) {
      proof_ = proved.proof;
      done_ = true;
      return;
    }
    if (++seedIndex_ >= std::size(kProofSeeds)) done_ = true;
  }

  LevelFile level_;
  Options options_;
  const Settings settings_;
  DumpSink dump_;
  std::unique_ptr<ScratchDir> dir_;
  std::unique_ptr<Game> game_;
  size_t seedIndex_ = 0;
  int frames_ = 0;
  bool done_ = false;
  std::string report_;
  std::optional<LevelProof> proof_;
};

}  // namespace

std::unique_ptr<ProofTask> startProof(const LevelFile& level) { return std::make_unique<SlicedProof>(level); }

int runGame(const Options& options) {
  if (!plainFilesGiven(options)) return kExitBadInput;
  if (options.exportLevel) return exportLevel(options);
  if (options.provePath) return proveLevelFile(*options.provePath);
  if (options.linkPath) return printLevelLink(*options.linkPath);
  auto choice = std::make_shared<LevelChoice>();
  if (options.levelFilePath || options.levelData) {
    // Read before the store opens: a bad file stores nothing.
    LevelFileResult loaded =
        options.levelData ? levelFromLink(*options.levelData) : loadLevelFile(*options.levelFilePath);
    if (!loaded.level) {
      std::cerr << "luckystick: " << loaded.error << "\n";
      return kExitBadInput;
    }
    choice->file = std::move(loaded.level);
    if (std::string note = dropStaleProof(*choice->file); !note.empty())
      std::cerr << "luckystick: level file " << options.levelFilePath.value_or("levelData") << ": " << note << "\n";
  }
  Settings settings;
  if (options.configPath) {
    SettingsResult loaded = loadSettings(*options.configPath);
    if (!loaded.settings) {
      std::cerr << "luckystick: " << loaded.error << "\n";
      return kExitBadInput;
    }
    settings = std::move(*loaded.settings);
  }
  std::optional<Script> script;
  if (options.scriptPath) {
    ScriptResult loaded = loadScript(*options.scriptPath);
    if (!loaded.script) {
      std::cerr << loaded.error << "\n";
      return kExitBadInput;
    }
    script = std::move(loaded.script);
  }
#ifdef __EMSCRIPTEN__
  return startInBrowser(options, std::move(settings), std::move(script), std::move(choice));
#else
  DumpSink dump;
  if (!dump.open(options.dumpTarget)) return kExitFailed;
  Game game(options, settings, script ? &*script : nullptr, dump, std::move(choice));
  return game.run();
#endif
}

}  // namespace game
