// What the HUD and the level's panels show: readable counts, the heart by
// the health bar, the level's name, the sky, the end panels' contents, the
// controls put away while a panel is up, and the pause panel's words.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "menu/UiSettings.h"
#include "platform/RenderBackend.h"
#include "platform/Ui.h"
#include "tests/support/GameFixture.h"
#include "tests/support/Program.h"
#include "tests/support/Slots.h"
#include "world/HudPlan.h"
#include "world/SavedState.h"

namespace {

using engine::GameObject;
using engine::Rect;
using testsupport::GameWorld;

// Most tests here start a GameWorld, bring about a state and then find HUD objects by name to
// compare their texts, visibility or rectangles on the screen. States are reached directly: death
// through playerDied(), completion through finishTargets(), and pausing through press() or
// tapButton(). Layout checks work on the pixels that uiRect gives for the current screen size, not
// on stored offsets. The last test instead runs the whole program twice and compares its
// screenshots.
constexpr int kNightLevel = 10;
constexpr const char* kTouchControls[] = {"joystick",    "jumpButton", "attackButton",   "throwButton",
                                          "pauseButton", "eatButton",  "inventoryButton"};

// The name must exist, since the result is dereferenced at once. Hidden objects have to be found
// too, because expectControlsHidden asks for controls that are put away.
GameObject& named(GameWorld& g, const std::string& name) { return *g.scene().findAny(name); }
// In these rectangles y grows downwards, so x + w and y + h give the bottom right corner.
Rect rectOf(GameWorld& g, const std::string& name) { return engine::uiRect(named(g, name), g.engine().screenSize()); }
// Asks the whole chain of parents, so a control whose group is switched off counts as hidden.
bool shown(GameWorld& g, const std::string& name) { return named(g, name).activeInHierarchy(); }

// Takes the first child with a text and falls back to the object's own, which must then exist.
const engine::Text& textOf(GameObject& o) {
  for (GameObject* c : o.children())
    if (auto* t = c->get<engine::Text>()) return *t;
  return *o.get<engine::Text>();
}

void expectControlsHidden(GameWorld& g, const std::string& when) {
  for (const char* name : kTouchControls) EXPECT_FALSE(shown(g, name)) << name << " " << when;
}

// Marks all targets as destroyed, and the 3.1 s then give the completed panel time to come up.
void finishTargets(GameWorld& g) {
  g.world().luckyDestroyed = g.world().luckyCountLevel;
  g.world().CheckIfLevelIsFinished();
  g.seconds(3.1);
}

int luckyIconsShown(GameWorld& g) {
  int n = 0;
  // Each icon adds 0 or 1. The alive() test leaves out children that are destroyed but still
  // listed.
  for (GameObject* icon : named(g, "luckyIcons").children()) n += icon->alive() && icon->activeInHierarchy();
  return n;
}

}  // namespace

TEST(Hud, SlotCountsAreWhiteWithADarkRimAtTheBottomRightAndAThirdOfTheSlotHigh) {
  GameWorld g(1);
  testsupport::give(*g.player(), {{0, "wood", 64, 3}});
  g.frame();
  GameObject& slot = named(g, "invButton1");
  GameObject& count = *slot.child(1);
  const auto& t = *count.get<engine::Text>();
  const Rect s = rectOf(g, "invButton1"), c = engine::uiRect(count, g.engine().screenSize());
  EXPECT_EQ(t.text, "64");
  EXPECT_EQ(t.color, (engine::Color{1, 1, 1, 1}));
  // The rim counts as dark and visible when its alpha is over one half and its three colours
  // together stay under one half.
  EXPECT_GT(t.outline.a, 0.5f);
  EXPECT_LT(t.outline.r + t.outline.g + t.outline.b, 0.5f);
  EXPECT_EQ(t.align, engine::TextAlign::Right);
  // The font size is in UI units, and uiUnit turns it into pixels so it can be compared with the
  // slot's height.
  EXPECT_GE(t.fontSize * engine::uiUnit(count, g.engine().screenSize()), s.h / 3);
  EXPECT_NEAR(c.x + c.w, s.x + s.w, s.w * 0.1f);
  EXPECT_NEAR(c.y + c.h, s.y + s.h, s.h * 0.1f);
}

// The selection frame lies over its slot; its border must leave the count
// of the selected stack in the open, at every shape and UI size.
TEST(Hud, TheSelectionFrameLeavesTheSelectedSlotsCountInTheOpen) {
  const engine::Vec2 screens[] = {{800, 600}, {1280, 720}, {720, 1280}, {2560, 1080}, {500, 700}};
  for (engine::Vec2 screen : screens)
    for (int setting = 0; setting < game::kUiScaleCount; ++setting) {
      SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)) + " size " +
                   std::to_string(setting));
      testsupport::WorldSetup setup;
      setup.screen = screen;
      // The UI size is written to the store by the setup function, so that the world is built with
      // it.
      GameWorld g(
          1, [setting](engine::Store& st) { game::storeUiScale(st, setting); }, 1, "Staza1", setup);
      testsupport::give(*g.player(), {{0, "wood", 64, 3}});
      g.frame();
      GameObject& frame = named(g, "invSelect");
      const engine::Sprite& picture = *frame.get<engine::Image>()->sprite;
      // The border: the opaque run from the picture's left edge, mid-height.
      int border = 0;
      while (border < picture.width && picture.pixels[size_t(picture.height / 2) * picture.width + border] != 0)
        ++border;
      const Rect f = rectOf(g, "invSelect");
      // Scales the border from picture pixels to screen pixels: 3 of 40 on a frame 80 wide gives a
      // band of 6. Measuring the picture keeps the test right when the artwork changes.
      const float band = f.w * float(border) / float(picture.width);
      const Rect count = engine::uiRect(*named(g, "invButton1").child(1), g.engine().screenSize());
      // The count must end before the band on the right, and on the line below before the one at
      // the bottom.
      EXPECT_LE(count.x + count.w, f.x + f.w - band);
      EXPECT_LE(count.y + count.h, f.y + f.h - band);
    }
}

TEST(Hud, TheHealthBarHasAHeartBesideItClearOfTheSlotsAndDeathTakesBothAway) {
  GameWorld g(1);
  g.frame();
  const Rect heart = rectOf(g, "heart"), bar = rectOf(g, "healthBar"), slots = rectOf(g, "inventoryBar");
  EXPECT_TRUE(shown(g, "heart"));
  EXPECT_LE(heart.x + heart.w, bar.x);
  // The centres may differ by one pixel, which leaves room for rounding.
  EXPECT_NEAR(heart.y + heart.h / 2, bar.y + bar.h / 2, 1);
  EXPECT_FALSE(game::overlaps(rectOf(g, "healthBarGroup"), slots));
  // No frame is run after the death, so both must be hidden by the call itself.
  g.player()->playerDied();
  EXPECT_FALSE(shown(g, "heart"));
  EXPECT_FALSE(shown(g, "healthBar"));
}

TEST(Hud, TheLevelsNameHasARimSoItReadsOverAnySky) {
  GameWorld g(20);
  g.frame();
  const auto& t = *named(g, "levelText").get<engine::Text>();
  EXPECT_EQ(t.text, "LEVEL 20");
  EXPECT_GT(t.outline.a, 0.5f);
}

TEST(Hud, TheSunShinesByDayAndTheMoonByNightNeverBoth) {
  for (int level : {1, kNightLevel}) {
    GameWorld g(level);
    g.frame();
    const bool night = level == kNightLevel;
    EXPECT_EQ(shown(g, "sun"), !night) << "level " << level;
    EXPECT_EQ(shown(g, "moon"), night) << "level " << level;
  }
}

TEST(Hud, TheCompletedPanelShowsOnePicturePerLuckyTargetOfTheLevel) {
  for (int level : {1, 7, 20}) {
    GameWorld g(level);
    g.frame();
    g.world().luckyCountLevel += 2;  // two more targets on the way, say spawned zombies
    // Read after the count was raised, so the panel has to use the count at the end and not the
    // one the level began with.
    const int targets = g.world().luckyCountLevel;
    finishTargets(g);
    ASSERT_TRUE(g.world().levelFinished);
    EXPECT_EQ(luckyIconsShown(g), targets) << "level " << level;
    EXPECT_EQ(named(g, "luckyLabel").get<engine::Text>()->text, std::to_string(targets) + " lucky targets");
    EXPECT_EQ(named(g, "completedLevel").get<engine::Text>()->text, "Level " + std::to_string(level));
  }
}

TEST(Hud, ManyLuckyTargetsStillFitThePanel) {
  GameWorld g(1);
  g.frame();
  // More targets than the row has pictures for: it stops at 32 icons, while the label still gives
  // the full 40.
  g.world().luckyCountLevel = 40;
  finishTargets(g);
  const Rect row = rectOf(g, "luckyIcons");
  int n = 0;
  for (GameObject* icon : named(g, "luckyIcons").children()) {
    const Rect r = engine::uiRect(*icon, g.engine().screenSize());
    // Half a pixel of slack on each side allows for rounding of the scaled rectangles.
    EXPECT_GE(r.x, row.x - 0.5f);
    EXPECT_LE(r.x + r.w, row.x + row.w + 0.5f);
    EXPECT_GE(r.y, row.y - 0.5f);
    EXPECT_LE(r.y + r.h, row.y + row.h + 0.5f);
    ++n;
  }
  EXPECT_EQ(n, 32);
  EXPECT_EQ(named(g, "luckyLabel").get<engine::Text>()->text, "40 lucky targets");
}

TEST(Hud, TheControlsGoWhileAnEndOrPausePanelIsUpAndComeBackOnResume) {
  {
    GameWorld g(1);
    finishTargets(g);
    expectControlsHidden(g, "on the completed panel");
  }
  {
    GameWorld g(1);
    g.frame();
    g.player()->playerDied();
    expectControlsHidden(g, "on the failed panel");
  }
  GameWorld g(1);
  g.frame();
  ASSERT_TRUE(g.press("pauseButton"));
  expectControlsHidden(g, "on the pause panel");
  // The panel itself is the button that resumes.
  ASSERT_TRUE(g.press("PauseUI"));
  EXPECT_TRUE(shown(g, "joystick"));
  EXPECT_TRUE(shown(g, "jumpButton"));
}

TEST(Hud, TheFailedPanelNamesTheLevelRetryStartsSaysTheInventoryIsLostAndOffersTheMenu) {
  GameWorld g(7);
  g.frame();
  g.player()->playerDied();
  g.frame();
  // Death lowers the stored level by one, so a player who fails level 7 is offered level 6.
  EXPECT_EQ(textOf(named(g, "retryButton")).text, "Retry level 6");
  EXPECT_EQ(named(g, "lostNote").get<engine::Text>()->text, "Your inventory is lost");
  ASSERT_TRUE(g.press("failedMenuButton"));
  g.frame();
  EXPECT_EQ(g.scene().name(), "Menu");
}

TEST(Hud, RetryOnLevelOneSaysLevelOne) {
  GameWorld g(1);
  g.frame();
  g.player()->playerDied();
  // Level 1 has none below it, so the text must not fall to 0. It is read without another frame,
  // so the death itself has to set it.
  EXPECT_EQ(textOf(named(g, "retryButton")).text, "Retry level 1");
}

TEST(Hud, ThePausePanelSpeaksThePlatformsLanguage) {
  {
    GameWorld g(1);
    g.frame();
    ASSERT_TRUE(g.press("pauseButton"));
    EXPECT_EQ(named(g, "pauseHint").get<engine::Text>()->text, "click or press Esc to resume");
  }
  GameWorld g(1);
  g.frame();
  // Set before the pause button is pressed, so that the hint is chosen for touch when the panel
  // opens.
  g.input().setTouchScreen(true);  // the last press came from a finger
  ASSERT_TRUE(g.press("pauseButton"));
  EXPECT_EQ(named(g, "pauseHint").get<engine::Text>()->text, "tap to resume");
}

TEST(Hud, EscapeOrTheStartButtonResumesAsWellAsPauses) {
  GameWorld g(1);
  g.frames(2);
  g.tapButton(engine::VirtualButton::Pause);
  ASSERT_EQ(g.engine().timeScale(), 0);
  ASSERT_TRUE(shown(g, "PauseUI"));
  // Time stands still here, so the button must be handled even at a time scale of 0.
  g.tapButton(engine::VirtualButton::Pause);
  EXPECT_EQ(g.engine().timeScale(), 1);
  EXPECT_FALSE(shown(g, "PauseUI"));
  EXPECT_TRUE(shown(g, "pauseButton"));
  g.frames(2);
  EXPECT_EQ(g.engine().timeScale(), 1);  // the resuming press did not pause again
}

TEST(Hud, AHeadlessRunShowsTheLevelWithoutTheLoadingVeil) {
  GameWorld g(1);
  g.frame();
  GameObject& cover = named(g, "Loading");
  EXPECT_TRUE(cover.activeSelf());  // still there for its 1.5 s, but not seen
  // The cover and the label on it are drawn separately, so both need an alpha of 0.
  EXPECT_EQ(cover.get<engine::Image>()->color.a, 0);
  EXPECT_EQ(cover.child(0)->get<engine::Text>()->color.a, 0);
}

// The picture of the very first frame already shows the level as it is
// later: the loading cover dims nothing in a headless run.
TEST(Hud, AScreenshotAfterTheFirstFrameShowsTheLevelUndimmed) {
  testsupport::Program game;
  // Both runs share level and seed but get a store file named after their frame count, so nothing
  // saved by the first run can reach the second.
  const auto shot = [&](const char* frames, const std::string& file) {
    return game.run({"--headless", "--level", "1", "--frames", frames, "--seed", "1", "--store",
                     game.path(std::string(frames) + ".sqlite"), "--screenshot", game.path(file)});
  };
  ASSERT_EQ(shot("1", "first.png").status, 0);
  ASSERT_EQ(shot("120", "later.png").status, 0);  // the cover is long gone
  // Converting to RGBA32 fixes four bytes per pixel, which the address arithmetic below relies on.
  // The result is null if loading or converting fails; otherwise the caller frees it.
  auto load = [&](const std::string& file) {
    SDL_Surface* raw = IMG_Load(game.path(file).c_str());
    SDL_Surface* rgba = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (raw) SDL_FreeSurface(raw);
    return rgba;
  };
  SDL_Surface* first = load("first.png");
  SDL_Surface* later = load("later.png");
  ASSERT_TRUE(first && later);
  // Open sky, clear of the HUD, the clouds, the player and the ground
  // (the sky and clouds go with the camera, so they look the same later).
  for (auto [x, y] : {std::pair{300, 260}, {300, 380}, {1100, 300}}) {
    // The pitch is the length of a row in bytes and may be larger than four times the width, so
    // rows are stepped by it.
    const auto* a = static_cast<const Uint8*>(first->pixels) + y * first->pitch + x * 4;
    const auto* b = static_cast<const Uint8*>(later->pixels) + y * later->pitch + x * 4;
    // Compares red, green and blue and leaves alpha out; a difference of 2 out of 255 is accepted.
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(a[c], b[c], 2) << x << "," << y << " channel " << c;
  }
  SDL_FreeSurface(first);
  SDL_FreeSurface(later);
}

namespace {

// A phone held sideways, 844 x 390 CSS pixels at two device pixels each.
constexpr engine::Vec2 kPhone{1688, 780};
constexpr float kPhoneCssPixel = 2;
constexpr float kSmallestTouch = 44;  // CSS pixels, as touch guidelines ask

// Every shown, tappable button smaller than a finger, by name and size.
void collectSmallButtons(GameObject& o, Rect parent, engine::Vec2 screen, std::vector<std::string>& out) {
  if (!o.activeSelf() || !o.alive()) return;
  const Rect r = engine::uiRectIn(o, parent, screen);
  if (auto* b = o.get<engine::Button>(); b && b->interactable && std::min(r.w, r.h) / kPhoneCssPixel < kSmallestTouch)
    out.push_back(o.name() + " " + std::to_string(int(r.w / kPhoneCssPixel)) + "x" +
                  std::to_string(int(r.h / kPhoneCssPixel)));
  for (GameObject* c : o.children()) collectSmallButtons(*c, r, screen, out);
}

std::vector<std::string> smallButtons(GameWorld& g) {
  std::vector<std::string> out;
  const engine::Vec2 screen = g.engine().screenSize();
  for (GameObject* o : g.scene().objects())
    if (!o->parent() && engine::isUiObject(*o)) collectSmallButtons(*o, {0, 0, screen.x, screen.y}, screen, out);
  return out;
}

testsupport::WorldSetup onAPhone() {
  testsupport::WorldSetup setup;
  setup.screen = kPhone;
  return setup;
}

}  // namespace

// At the default UI size every button a finger can tap on a phone is at
// least 44 CSS pixels each way: the level's HUD, its screens and panels, the
// sign's box, the menu, its settings and the touch layout editor. (The keys
// and pad screen is for keyboards and pads.)
TEST(Hud, EveryButtonIsAFingerWideOnAPhone) {
  struct Screen {
    const char* what;
    std::function<void(GameWorld&)> open;
  };
  const auto noSmallButtons = [](const char* scene, const auto& screens) {
    for (const Screen& screen : screens) {
      SCOPED_TRACE(screen.what);
      GameWorld g(1, {}, 1, scene, onAPhone());
      g.frames(2);
      screen.open(g);
      g.frames(2);
      EXPECT_EQ(smallButtons(g), std::vector<std::string>{});
    }
  };
  const Screen level[] = {
      {"the HUD", [](GameWorld&) {}},
      {"the inventory", [](GameWorld& g) { ASSERT_TRUE(g.press("inventoryButton")); }},
      {"the pause panel", [](GameWorld& g) { ASSERT_TRUE(g.press("pauseButton")); }},
      {"the completed panel", [](GameWorld& g) { finishTargets(g); }},
      {"the failed panel", [](GameWorld& g) { g.world().levelFailedUI.get()->setActive(true); }},
      {"the sign's box", [](GameWorld& g) { g.engine().keyboard().open("", {}); }},
  };
  noSmallButtons("Staza1", level);
  const Screen menu[] = {
      {"the menu", [](GameWorld&) {}},
      {"the settings", [](GameWorld& g) { ASSERT_TRUE(g.press("settingsButton")); }},
      {"the layout editor",
       [](GameWorld& g) {
         ASSERT_TRUE(g.press("settingsButton"));
         ASSERT_TRUE(g.press("layoutButton"));
       }},
  };
  noSmallButtons("Menu", menu);
}
