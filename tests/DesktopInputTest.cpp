// The desktop's controls through the real SDL backend: key and pad events
// (pushed into SDL's queue as a keyboard would), the player's bindings,
// fullscreen, the remembered window, and the frame pacing.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "menu/LayoutEditor.h"
#include "menu/UiSettings.h"
#include "platform/DesktopInput.h"
#include "platform/DesktopWindow.h"
#include "platform/Engine.h"
#include "platform/FramePacer.h"
#include "platform/InputBindings.h"
#include "platform/SdlRender.h"
#include "platform/Store.h"
#include "platform/Ui.h"
#include "tests/support/GameFixture.h"
#include "tests/support/Program.h"
#include "tests/support/TempDir.h"

namespace {

using engine::Action;
using engine::Control;
using engine::InputBindings;
using engine::VirtualButton;

// An engine with an offscreen renderer and the desktop backend on it.
class Desktop {
 public:
  // Builds the engine first and the input backend on top of it. The default store lives in memory,
  // so bindings changed in one test do not reach the next.
  explicit Desktop(std::unique_ptr<engine::Store> store = engine::Store::open(":memory:")) {
    auto render = engine::SdlRender::createOffscreen(320, 240);
    // The engine takes ownership of the renderer in the next step, so a plain pointer is kept for
    // the input backend, which needs the SDL renderer itself.
    sdl_ = render.get();
    engine_ = std::make_unique<engine::Engine>(engine::EngineConfig{}, std::move(render), nullptr, std::move(store));
    SDL_InitSubSystem(SDL_INIT_EVENTS);
    input_ = std::make_unique<engine::DesktopInput>(*sdl_, nullptr);
  }
  ~Desktop() {
    // The backend must go while SDL's events and the renderer are still up. Left to the members'
    // own destruction, it would outlive the SDL_QuitSubSystem call.
    input_.reset();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }

  engine::Engine& engine() { return *engine_; }
  engine::Input& in() { return engine_->input(); }

  // One frame's worth of events, then the poll a frame starts with.
  void frame(const std::vector<SDL_Event>& events = {}) {
    // The order matters: beginFrame ends the last frame's presses, the events are queued, and only
    // then does poll turn them into this frame's input.
    in().beginFrame();
    // SDL_PushEvent wants a pointer to a mutable event and copies what it points to into the
    // queue, so each event is taken by value and may go at once.
    for (SDL_Event e : events) SDL_PushEvent(&e);
    input_->poll(*engine_);
  }

  static SDL_Event key(SDL_Scancode s, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.scancode = s;
    // The key symbol is looked up from the scancode in the current layout, so both fields agree as
    // they would in a real event.
    e.key.keysym.sym = SDL_GetKeyFromScancode(s);
    return e;
  }
  static SDL_Event pad(SDL_GameControllerButton b, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = Uint8(b);
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
  }

 private:
  // Not owned: it points into the engine and is valid only while engine_ lives.
  engine::SdlRender* sdl_ = nullptr;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::DesktopInput> input_;
};

}  // namespace

TEST(DesktopInput, AKeyPressedAndReleasedWithinOneFrameActsOnce) {
  Desktop d;
  // Both events arrive in one poll. The press must survive the release that follows it: down reads
  // true for this frame although the key is no longer held.
  d.frame({Desktop::key(SDL_SCANCODE_ESCAPE, true), Desktop::key(SDL_SCANCODE_ESCAPE, false)});
  EXPECT_TRUE(d.in().buttonDown(VirtualButton::Pause));
  EXPECT_FALSE(d.in().buttonHeld(VirtualButton::Pause));
  d.frame();
  EXPECT_FALSE(d.in().buttonDown(VirtualButton::Pause));
}

namespace {
// A touch screen's finger as SDL reports it: a point in 0..1 of the picture.
SDL_Event finger(Uint32 type, SDL_FingerID id, engine::Vec2 at, engine::Vec2 screen) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  e.tfinger.x = at.x / screen.x;
  e.tfinger.y = at.y / screen.y;
  return e;
}
}  // namespace

// The settings' touch layout editor, moved by a touch screen's finger (the
// first one down is the pointer, as the mouse is); a second finger touching
// down meanwhile does not take the piece.
TEST(DesktopInput, AFingerDragsAPieceOfTheLayoutEditorAsTheMouseDoes) {
  testsupport::GameWorld menu(1, {}, 1, "Menu");
  menu.frames(2);
  auto render = engine::SdlRender::createOffscreen(1280, 720);
  ASSERT_NE(render, nullptr);
  SDL_InitSubSystem(SDL_INIT_EVENTS);
  {
    engine::DesktopInput desktop(*render, nullptr);
    const engine::Vec2 screen = menu.engine().screenSize();
    auto frame = [&](std::vector<SDL_Event> events) {
      menu.frame([&] {
        for (SDL_Event e : events) SDL_PushEvent(&e);
        desktop.poll(menu.engine());
      });
    };
    auto rectOf = [&](const char* name) { return engine::uiRect(*menu.scene().findAny(name), screen); };
    auto tap = [&](const char* name) {
      const engine::Vec2 at = rectOf(name).center();
      frame({finger(SDL_FINGERDOWN, 7, at, screen)});
      frame({finger(SDL_FINGERUP, 7, at, screen)});
    };
    tap("settingsButton");
    tap("layoutButton");
    ASSERT_TRUE(menu.scene().findAny("layoutEditor")->activeInHierarchy());
    const engine::Vec2 from = rectOf("layoutJump").center(), to = from - engine::Vec2{0, 220};
    const engine::Vec2 joystick = rectOf("layoutJoystick").center();
    frame({finger(SDL_FINGERDOWN, 3, from, screen)});
    for (int i = 1; i <= 4; ++i) {
      const engine::Vec2 at = from + (to - from) * (float(i) / 4);
      std::vector<SDL_Event> events{finger(SDL_FINGERMOTION, 3, at, screen)};
      if (i == 2) events.push_back(finger(SDL_FINGERDOWN, 4, joystick, screen));
      if (i == 3) events.push_back(finger(SDL_FINGERUP, 4, joystick, screen));
      frame(events);
    }
    frame({finger(SDL_FINGERUP, 3, to, screen)});
    frame({});
    const engine::Rect moved = rectOf("layoutJump");
    EXPECT_NEAR(moved.center().x, to.x, 2);
    EXPECT_NEAR(moved.center().y, to.y, 2);
    EXPECT_TRUE(game::storedPlacement(menu.store()).jump.has_value());
    EXPECT_EQ(menu.scene().findAny("layoutEditor")->get<game::LayoutEditor>()->picked(),
              game::LayoutEditor::Part::Jump);
  }
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST(DesktopInput, AHeldKeyActsOnceAndItsRepeatsDoNothing) {
  Desktop d;
  d.frame({Desktop::key(SDL_SCANCODE_SPACE, true)});
  EXPECT_TRUE(d.in().buttonDown(VirtualButton::Jump));
  // The third argument marks the event as the keyboard's own repeat. It must not count as a new
  // press, while the key goes on reading as held.
  d.frame({Desktop::key(SDL_SCANCODE_SPACE, true, true)});
  EXPECT_FALSE(d.in().buttonDown(VirtualButton::Jump));
  EXPECT_TRUE(d.in().buttonHeld(VirtualButton::Jump));
  d.frame({Desktop::key(SDL_SCANCODE_SPACE, false)});
  EXPECT_FALSE(d.in().buttonHeld(VirtualButton::Jump));
}

TEST(DesktopInput, TheDefaultsAreTheDocumentedControls) {
  struct Case {
    SDL_Scancode key;
    VirtualButton button;
  };
  const Case cases[] = {{SDL_SCANCODE_SPACE, VirtualButton::Jump},  {SDL_SCANCODE_ESCAPE, VirtualButton::Pause},
                        {SDL_SCANCODE_E, VirtualButton::Inventory}, {SDL_SCANCODE_F, VirtualButton::Eat},
                        {SDL_SCANCODE_Q, VirtualButton::Throw},     {SDL_SCANCODE_J, VirtualButton::Attack},
                        {SDL_SCANCODE_1, VirtualButton::Slot1},     {SDL_SCANCODE_7, VirtualButton::Slot7}};
  Desktop d;
  for (const Case& c : cases) {
    // Press and release go in together, so no key is still held when the next case begins.
    d.frame({Desktop::key(c.key, true), Desktop::key(c.key, false)});
    EXPECT_TRUE(d.in().buttonDown(c.button)) << SDL_GetScancodeName(c.key);
  }
  d.frame({Desktop::pad(SDL_CONTROLLER_BUTTON_START, true)});
  EXPECT_TRUE(d.in().buttonDown(VirtualButton::Pause));
  d.frame({Desktop::pad(SDL_CONTROLLER_BUTTON_START, false), Desktop::key(SDL_SCANCODE_LEFT, true)});
  EXPECT_EQ(d.in().axes(), (engine::Vec2{-1, 0}));
  // Left is still held from the frame before, so -1 and +1 add up to 0. Releasing Left then leaves
  // D alone, which gives +1.
  d.frame({Desktop::key(SDL_SCANCODE_D, true)});
  EXPECT_EQ(d.in().axes(), (engine::Vec2{0, 0}));  // left and right together cancel
  d.frame({Desktop::key(SDL_SCANCODE_LEFT, false)});
  EXPECT_EQ(d.in().axes(), (engine::Vec2{1, 0}));
}

TEST(DesktopInput, RemappedControlsActAndTheOldOnesNoLonger) {
  Desktop d;
  // In a Control the flag tells the device, false for the keyboard and true for the pad, and the
  // string names the key or button. Binding slot 0 replaces Space, the default for Jump.
  d.engine().bindings().bind(Action::Jump, 0, {false, "K"});
  d.engine().bindings().bind(Action::Pause, 0, {true, "back"});
  d.frame({Desktop::key(SDL_SCANCODE_SPACE, true), Desktop::key(SDL_SCANCODE_SPACE, false)});
  EXPECT_FALSE(d.in().buttonDown(VirtualButton::Jump));
  d.frame({Desktop::key(SDL_SCANCODE_K, true), Desktop::key(SDL_SCANCODE_K, false)});
  EXPECT_TRUE(d.in().buttonDown(VirtualButton::Jump));
  d.frame({Desktop::pad(SDL_CONTROLLER_BUTTON_BACK, true)});
  EXPECT_TRUE(d.in().buttonDown(VirtualButton::Pause));
}

TEST(DesktopInput, WhileCapturingTheNextPressIsTakenAndDoesNothingElse) {
  Desktop d;
  d.in().startCapture();
  d.frame({Desktop::key(SDL_SCANCODE_SPACE, true), Desktop::key(SDL_SCANCODE_SPACE, false)});
  EXPECT_FALSE(d.in().buttonDown(VirtualButton::Jump));
  EXPECT_EQ(d.in().takeCaptured(), (Control{false, "Space"}));
  // A capture takes one press only, so it has to be started again before the pad button.
  d.in().startCapture();
  d.frame({Desktop::pad(SDL_CONTROLLER_BUTTON_Y, true)});
  EXPECT_EQ(d.in().takeCaptured(), (Control{true, "y"}));
  EXPECT_FALSE(d.in().buttonDown(VirtualButton::Inventory));
}

TEST(Bindings, OneControlDoesOneThingAndStoredBindingsComeBack) {
  testsupport::TempDir dir;
  const std::string path = dir.file("store.sqlite");
  {
    auto store = engine::Store::open(path);
    InputBindings b = InputBindings::defaults();
    b.bind(Action::Attack, 1, {false, "Space"});  // taken from Jump
    // A control taken by another action leaves an empty name in its old slot; the other slots do
    // not move up.
    EXPECT_EQ(b.key(Action::Jump, 0), "");
    EXPECT_EQ(b.actionOf({false, "Space"}), Action::Attack);
    b.bind(Action::Eat, 0, {true, "a"});
    EXPECT_EQ(b.pad(Action::Jump), "");
    b.save(*store);
  }
  // The first store was closed at the end of the block, so what is read now comes from the file
  // and not from memory.
  auto store = engine::Store::open(path);
  const InputBindings back = InputBindings::load(*store);
  EXPECT_EQ(back.key(Action::Attack, 1), "Space");
  EXPECT_EQ(back.key(Action::Jump, 0), "");
  EXPECT_EQ(back.pad(Action::Eat), "a");
  EXPECT_EQ(back.key(Action::MoveLeft, 1), "Left");  // untouched ones keep their default
  EXPECT_EQ(engine::controlLabel({false, "Escape"}), "Esc");
  EXPECT_EQ(engine::controlLabel({true, "start"}), "Pad Start");
  EXPECT_EQ(engine::controlLabel({false, ""}), "-");
}

TEST(FramePacer, SleepsOutEachPeriodWithoutDriftAndCarriesNoDebtFromALateFrame) {
  using Clock = engine::FramePacer::Clock;
  using std::chrono::milliseconds;
  Clock::time_point now{};
  Clock::duration slept{};
  // The pacer gets a clock that stands still and a sleep that jumps straight to its target, so the
  // test takes no real time and its sums are exact.
  engine::FramePacer pacer({[&] { return now; },
                            [&](Clock::time_point t) {
                              slept += t - now;
                              now = t;
                            }});
  const Clock::time_point start = now;
  // Sixty frames of 5 ms work make 0.3 s of work. At 60 frames a second they must end at 1.0 s, so
  // 0.7 s was slept.
  for (int i = 0; i < 60; ++i) {
    pacer.beginFrame(60, 0.1);
    now += milliseconds(5);  // the frame's work
    pacer.waitForNextFrame(60);
  }
  EXPECT_NEAR(std::chrono::duration<double>(now - start).count(), 1.0, 1e-6);
  EXPECT_NEAR(std::chrono::duration<double>(slept).count(), 1.0 - 0.3, 1e-6);
  // A slow frame: no sleep, and the next frames are not hurried.
  pacer.beginFrame(60, 0.1);
  // 50 ms is about three periods of 16.7 ms, so the deadline has already passed and there is
  // nothing to sleep.
  now += milliseconds(50);
  slept = {};
  pacer.waitForNextFrame(60);
  EXPECT_EQ(slept, Clock::duration{});
  const double dt = pacer.beginFrame(60, 0.1);
  EXPECT_NEAR(dt, 0.05, 1e-6);
  now += milliseconds(5);
  pacer.waitForNextFrame(60);
  // The next deadline is counted from the late frame, so 16.7 - 5 = 11.7 ms is slept. A pacer that
  // tried to catch up would not sleep at all here.
  EXPECT_NEAR(std::chrono::duration<double>(slept).count(), 1.0 / 60 - 0.005, 1e-6);
}

// SDL's window-less video driver stands in for a display here.
class OffscreenVideo : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL reads the driver's name when the video subsystem starts, so it has to be set before
    // that.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  void TearDown() override {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    unsetenv("SDL_VIDEODRIVER");
  }
  SDL_Window* open() { return SDL_CreateWindow("t", 100, 80, 640, 400, SDL_WINDOW_RESIZABLE); }
};

TEST_F(OffscreenVideo, TheWindowComesBackAtItsSizeAndFullscreenStateUnlessASizeIsGiven) {
  auto store = engine::Store::open(":memory:");
  SDL_Window* w = open();
  ASSERT_NE(w, nullptr);
  {
    engine::DesktopWindow window(w, *store, false);
    // The size is changed before going fullscreen, so remember() has to store this windowed size
    // and not the size of the fullscreen window.
    SDL_SetWindowSize(w, 500, 300);
    window.toggleFullscreen();
    EXPECT_NE(SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    window.remember();
  }
  EXPECT_EQ(store->getInt("windowWidth"), 500);
  EXPECT_EQ(store->getInt("windowFullscreen"), 1);
  SDL_DestroyWindow(w);
  w = open();
  // The window was opened at 640 by 400 and windowed; the constructor itself applies the stored
  // state. The last argument says whether a size was given, and false lets the stored one win.
  engine::DesktopWindow again(w, *store, false);
  int width = 0, height = 0;
  EXPECT_NE(SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
  again.toggleFullscreen();
  SDL_GetWindowSize(w, &width, &height);
  EXPECT_EQ(width, 500);
  EXPECT_EQ(height, 300);
  SDL_DestroyWindow(w);
  // Fullscreen is switched off in the store so that the width read next is the windowed one. With
  // a size given, the stored 500 is passed over and 640 stays.
  store->setInt("windowFullscreen", 0);
  w = open();
  engine::DesktopWindow sized(w, *store, true);
  SDL_GetWindowSize(w, &width, &height);
  EXPECT_EQ(width, 640);
  SDL_DestroyWindow(w);
}

// A stored size or place the displays cannot show is kept within them, and
// one no window can have is forgotten: a huge stored size once crashed
// every windowed start. The offscreen display is 1024x768 at 0,0; the
// window opens at 100,80, 640x400.
TEST_F(OffscreenVideo, AStoredSizeOrPlaceIsKeptWithinTheDisplaysOrForgotten) {
  struct Case {
    const char* what;
    int w, h, x, y;              // stored; kUnset: none
    int gotW, gotH, gotX, gotY;  // the window after the restore
    bool sizeKept, placeKept;    // still in the store
  };
  constexpr int kUnset = -1;
  const Case cases[] = {
      {"32768 square", 32768, 32768, kUnset, kUnset, 640, 400, 100, 80, false, true},
      {"16384 square", 16384, 16384, kUnset, kUnset, 640, 400, 100, 80, false, true},
      {"a side past 8192", 8193, 500, kUnset, kUnset, 640, 400, 100, 80, false, true},
      {"a side under 64", 500, 63, kUnset, kUnset, 640, 400, 100, 80, false, true},
      {"negative", -5, -5, kUnset, kUnset, 640, 400, 100, 80, false, true},
      {"larger than the display", 5000, 3000, 0, 0, 1024, 768, 0, 0, true, true},
      {"hanging off the display's corner", 500, 300, 900, 700, 500, 300, 524, 468, true, true},
      {"on no display", 500, 300, 5000, 5000, 500, 300, 100, 80, true, false},
      {"an ordinary one", 500, 300, 20, 30, 500, 300, 20, 30, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto store = engine::Store::open(":memory:");
    store->setInt("windowWidth", c.w);
    store->setInt("windowHeight", c.h);
    if (c.x != kUnset) store->setInt("windowX", c.x);
    if (c.x != kUnset) store->setInt("windowY", c.y);
    SDL_Window* w = open();
    ASSERT_NE(w, nullptr);
    {
      engine::DesktopWindow window(w, *store, false);
      int width = 0, height = 0, x = 0, y = 0;
      SDL_GetWindowSize(w, &width, &height);
      SDL_GetWindowPosition(w, &x, &y);
      EXPECT_EQ(width, c.gotW);
      EXPECT_EQ(height, c.gotH);
      EXPECT_EQ(x, c.gotX);
      EXPECT_EQ(y, c.gotY);
      EXPECT_EQ(store->hasKey("windowWidth"), c.sizeKept);
      EXPECT_EQ(store->hasKey("windowHeight"), c.sizeKept);
      EXPECT_EQ(store->hasKey("windowX"), c.x != kUnset && c.placeKept);
    }
    SDL_DestroyWindow(w);
  }
}

// The whole game, windowed on the offscreen display, starts and plays with
// a stored size no window can have, and leaves its real size behind.
TEST(DesktopWindow, AGameWindowStartsWithAHugeStoredSize) {
  testsupport::Program game;
  const std::string store = game.path("store.sqlite");
  {
    auto s = engine::Store::open(store);
    s->setInt("windowWidth", 32768);
    s->setInt("windowHeight", 32768);
  }
  // The drivers are the child's; whatever this process had comes back.
  std::vector<std::pair<const char*, std::optional<std::string>>> kept;
  for (const char* var : {"SDL_VIDEODRIVER", "SDL_AUDIODRIVER", "ASAN_OPTIONS"}) {
    const char* value = getenv(var);
    kept.emplace_back(var, value ? std::optional<std::string>(value) : std::nullopt);
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // Under the sanitizers: the offscreen driver's graphics libraries keep
  // some start-up allocations for good, which is theirs and not a leak of ours.
  const std::optional<std::string>& asan = kept.back().second;
  setenv("ASAN_OPTIONS", (asan ? *asan + ":" : std::string()).append("detect_leaks=0").c_str(), 1);
  const auto r = game.run({"--level", "1", "--frames", "3", "--store", store});
  for (const auto& [var, value] : kept)
    if (value)
      setenv(var, value->c_str(), 1);
    else
      unsetenv(var);
  ASSERT_EQ(r.status, 0) << r.err;
  auto after = engine::Store::open(store);
  EXPECT_EQ(after->getInt("windowWidth"), 1280);  // the window as it opened, --size's default
  EXPECT_EQ(after->getInt("windowHeight"), 720);
}

// Without a display, play in a window stops at once with a message that
// points to --headless (it used to run on in an invisible window), and
// names a display that was set but could not be reached.
TEST(DesktopWindow, WithoutADisplayPlayStopsAndNamesHeadless) {
  const char* display = getenv("DISPLAY");
  // Copied, because the string getenv returns may change or go once the environment is modified.
  const std::string kept = display ? display : "";
  struct Case {
    const char* display;  // nullptr: not set
    const char* said;
  };
  const Case cases[] = {{nullptr, "DISPLAY and WAYLAND_DISPLAY are not set"},
                        {":4093", "could be reached (DISPLAY=:4093)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display ? c.display : "no DISPLAY");
    if (c.display)
      setenv("DISPLAY", c.display, 1);
    else
      unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // A driver named here, such as the offscreen one, could start without any display and hide the
    // case under test.
    unsetenv("SDL_VIDEODRIVER");
    EXPECT_NE(engine::DesktopWindow::missingDisplay(), "");
    testsupport::Program game;
    // Bounded, so a game that wrongly plays on ends by itself.
    const auto r = game.run({"--level", "1", "--frames", "600", "--store", game.path("store.sqlite")});
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
  }
  // The checks in the loop are EXPECTs, which do not leave the function, so DISPLAY is put back
  // even when one of them fails.
  if (display)
    setenv("DISPLAY", kept.c_str(), 1);
  else
    unsetenv("DISPLAY");
}
