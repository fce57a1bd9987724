// The settings added to the menu: the UI size, the keys and pad buttons,
// and the touch layout editor; each kept in the store and in force in the
// next level. Also the menu's sky, which fills the picture at every shape.
#include <gtest/gtest.h>

#include <string>

#include "menu/LayoutEditor.h"
#include "menu/UiSettings.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/Ui.h"
#include "tests/support/GameFixture.h"
#include "world/HudPlan.h"

namespace {

using engine::Action;
using engine::Control;
using engine::GameObject;
using engine::Rect;
using engine::Vec2;
using testsupport::GameWorld;

// Starts in the Menu scene and runs two frames before a test reads or presses anything.
struct MenuWorld : GameWorld {
  explicit MenuWorld(const testsupport::WorldSetup& setup = {}) : GameWorld(1, {}, 1, "Menu", setup) { frames(2); }
  // findAny also returns inactive objects, so closed panels can be looked up. Its result is
  // dereferenced unchecked, so the name has to exist in the scene.
  Rect rect(const std::string& name) { return engine::uiRect(*scene().findAny(name), engine().screenSize()); }
  // The text sits on a child of the button, so the first child with a Text component supplies it;
  // a button without one gives an empty string.
  std::string label(const std::string& name) {
    for (GameObject* c : scene().findAny(name)->children())
      if (auto* t = c->get<engine::Text>()) return t->text;
    return "";
  }
  // Any button on the settings panel can be named here, not just one that opens a screen: the UI
  // size test passes "uiSmall". A failed ASSERT leaves only this function, and the calling test
  // goes on.
  void open(const char* screen) {
    ASSERT_TRUE(press("settingsButton"));
    ASSERT_TRUE(press(screen));
  }
  // A finger down on one screen point, moved to another, lifted there.
  void dragPoint(Vec2 from, Vec2 to) {
    frame([&] { input().fingerDown(0, from); });
    // Four moves of a quarter of the way, each in its own frame, so the control sees a drag and
    // not a jump. A drag of 220 pixels goes in steps of 55.
    for (int i = 1; i <= 4; ++i) frame([&] { input().fingerMove(0, from + (to - from) * (float(i) / 4)); });
    frame([&] { input().fingerUp(0, to); });
  }
};

// The level that follows, with the settings the menu stored.
std::unique_ptr<GameWorld> levelAfter(GameWorld& menu) {
  // The path is captured by value because the function given to the level opens the menu's store
  // for itself and copies from it into the new world's store.
  const std::string path = menu.storePath();
  return std::make_unique<GameWorld>(1, [path](engine::Store& s) {
    auto from = engine::Store::open(path);
    // Only keys that are present are copied, so a setting the menu never stored keeps its default
    // in the level. A test that depends on another setting has to add its key to this list.
    if (from->hasKey(game::keys::uiScale)) s.setInt(game::keys::uiScale, from->getInt(game::keys::uiScale));
    for (const char* key :
         {game::keys::layoutJump, game::keys::layoutJoystick, game::keys::layoutAttack, "keyPause", "keyPause2"})
      if (from->hasKey(key)) s.setString(key, from->getString(key));
  });
}

}  // namespace

TEST(Settings, TheUiSizeButtonsStoreTheSizeAndTheMenuGrowsAtOnce) {
  MenuWorld m;
  const float normal = m.rect("newGame").w;
  m.open("uiSmall");
  // The fallback of -1 tells a stored 0, the small size, apart from nothing having been stored.
  EXPECT_EQ(m.store().getInt(game::keys::uiScale, -1), 0);
  EXPECT_LT(m.rect("newGame").w, normal);
  ASSERT_TRUE(m.press("uiLarge"));
  EXPECT_EQ(m.store().getInt(game::keys::uiScale, -1), 2);
  EXPECT_GT(m.rect("newGame").w, normal);
  EXPECT_GT(m.scene().findAny("uiLarge")->get<engine::Image>()->color.r,
            m.scene().findAny("uiSmall")->get<engine::Image>()->color.r);  // the chosen one is lit
  auto level = levelAfter(m);
  // A level without stored settings is the yardstick for the enlarged jump button.
  GameWorld plain(1);
  EXPECT_GT(engine::uiRect(*level->scene().find("jumpButton"), level->engine().screenSize()).w,
            engine::uiRect(*plain.scene().find("jumpButton"), plain.engine().screenSize()).w);
}

TEST(Settings, AKeyBoxTakesTheNextKeyPressedAndKeepsIt) {
  MenuWorld m;
  m.open("controlsButton");
  EXPECT_EQ(m.label("bindJump1"), "Space");
  ASSERT_TRUE(m.press("bindJump1"));
  EXPECT_TRUE(m.input().capturing());
  EXPECT_EQ(m.label("bindJump1"), "press...");
  // The first field of a captured control is false for a keyboard key and true for a pad button.
  // The label is read one frame after the capture is handed over.
  m.frame([&] { m.input().capture({false, "K"}); });  // as the keyboard backend hands it over
  m.frame();
  EXPECT_EQ(m.label("bindJump1"), "K");
  EXPECT_EQ(m.engine().bindings().key(Action::Jump, 0), "K");
  EXPECT_EQ(m.store().getString("keyJump", ""), "K");
  // Taking a key another action had moves it: Q threw eggs.
  ASSERT_TRUE(m.press("bindJump2"));
  // A key belongs to one action at a time, so giving Q to Jump's second box leaves Throw's box
  // showing "-".
  m.frame([&] { m.input().capture({false, "Q"}); });
  m.frame();
  EXPECT_EQ(m.label("bindThrow1"), "-");
  EXPECT_EQ(m.engine().bindings().actionOf({false, "Q"}), Action::Jump);
}

TEST(Settings, APadBoxWaitsForAPadButtonAndAPickCanBeTakenBack) {
  MenuWorld m;
  m.open("controlsButton");
  ASSERT_TRUE(m.press("bindEatPad"));
  m.frame([&] { m.input().capture({false, "K"}); });  // a key: not for this box
  // The key is ignored and the box goes on waiting, which is why the pad button sent next is still
  // accepted.
  m.frame();
  EXPECT_EQ(m.label("bindEatPad"), "press...");
  m.frame([&] { m.input().capture({true, "rightshoulder"}); });
  m.frame();
  EXPECT_EQ(m.label("bindEatPad"), "Pad RB");
  ASSERT_TRUE(m.press("bindPause1"));
  // Pressing a waiting box again ends the capture and restores its old label.
  ASSERT_TRUE(m.press("bindPause1"));  // picked again: no change
  EXPECT_FALSE(m.input().capturing());
  EXPECT_EQ(m.label("bindPause1"), "Esc");
  ASSERT_TRUE(m.press("controlsDefaults"));
  EXPECT_EQ(m.label("bindEatPad"), "Pad B");
  // Restoring the defaults writes them to the store. The empty fallback proves it, since a missing
  // key would give "" and not "b".
  EXPECT_EQ(m.store().getString("padEat", ""), "b");
  ASSERT_TRUE(m.press("closeControls"));
  EXPECT_TRUE(m.scene().findAny("settingsPanel")->activeSelf());
}

// Esc gives up a box that waits, in a key box or a pad box alike: no
// action gets it and Pause keeps its key.
TEST(Settings, EscGivesUpAWaitingBoxAndBindsNothing) {
  for (const char* box : {"bindJump1", "bindJump2", "bindEatPad"}) {
    SCOPED_TRACE(box);
    MenuWorld m;
    m.open("controlsButton");
    const std::string before = m.label(box);
    ASSERT_TRUE(m.press(box));
    m.frame([&] { m.input().capture({false, "Escape"}); });  // as the keyboard backend hands it over
    m.frame();
    EXPECT_FALSE(m.input().capturing());
    EXPECT_EQ(m.label(box), before);
    EXPECT_EQ(m.engine().bindings().actionOf({false, "Escape"}), Action::Pause);
    EXPECT_EQ(m.label("bindPause1"), "Esc");
    EXPECT_TRUE(m.scene().findAny("controlsScreen")->activeSelf()) << "the Esc went to the box, not to the screen";
  }
}

// Esc (the pause key) goes back a screen: keys and pad to the settings, the
// layout editor to the settings, the settings to the menu.
TEST(Settings, EscClosesTheKeysLayoutAndSettingsScreens) {
  for (const char* screen : {"controlsScreen", "layoutEditor"}) {
    SCOPED_TRACE(screen);
    MenuWorld m;
    m.open(screen == std::string("controlsScreen") ? "controlsButton" : "layoutButton");
    ASSERT_TRUE(m.scene().findAny(screen)->activeSelf());
    m.tapButton(engine::VirtualButton::Pause);
    EXPECT_FALSE(m.scene().findAny(screen)->activeSelf());
    EXPECT_TRUE(m.scene().findAny("settingsPanel")->activeSelf());
    m.tapButton(engine::VirtualButton::Pause);
    EXPECT_FALSE(m.scene().findAny("settingsPanel")->activeSelf());
    EXPECT_EQ(m.scene().name(), "Menu");
  }
}

TEST(Settings, TheLevelsPauseHintNamesTheRemappedKey) {
  MenuWorld m;
  m.open("controlsButton");
  ASSERT_TRUE(m.press("bindPause1"));
  m.frame([&] { m.input().capture({false, "P"}); });
  m.frame();
  // levelAfter carries keyPause over, which is how the level's hint comes to name P.
  auto level = levelAfter(m);
  level->frame();
  ASSERT_TRUE(level->press("pauseButton"));
  EXPECT_EQ(level->scene().findAny("pauseHint")->get<engine::Text>()->text, "click or press P to resume");
}

TEST(Settings, TheLayoutEditorMovesAControlWhereItFitsAndTheLevelShowsItThere) {
  MenuWorld m;
  m.open("layoutButton");
  ASSERT_TRUE(m.scene().find("layoutEditor"));
  const Rect jump = m.rect("layoutJump");
  const Vec2 target = jump.center() - Vec2{0, 220};
  // The start is the control's centre, so moving the finger to target should bring the centre
  // there as well, give or take two pixels.
  m.dragPoint(jump.center(), target);
  const Rect moved = m.rect("layoutJump");
  EXPECT_NEAR(moved.center().x, target.x, 2);
  EXPECT_NEAR(moved.center().y, target.y, 2);
  ASSERT_TRUE(game::storedPlacement(m.store()).jump.has_value());
  auto level = levelAfter(m);
  // The level's real button is measured against the level's own screen size and must sit where the
  // editor showed it.
  const Rect inLevel = engine::uiRect(*level->scene().find("jumpButton"), level->engine().screenSize());
  EXPECT_NEAR(inLevel.center().x, moved.center().x, 2);
  EXPECT_NEAR(inLevel.center().y, moved.center().y, 2);
}

TEST(Settings, TheLayoutEditorRefusesAPlaceOverAnotherPieceAndResizesThePickedControl) {
  MenuWorld m;
  m.open("layoutButton");
  const Rect before = m.rect("layoutJoystick");
  // The test does not say where the joystick ends up, only that it covers neither the bar nor any
  // other piece.
  m.dragPoint(before.center(), m.rect("layoutBar").center());  // onto the inventory bar
  const Rect after = m.rect("layoutJoystick");
  EXPECT_FALSE(game::overlaps(after, m.rect("layoutBar")));
  for (const char* other : {"layoutHealth", "layoutLevelText", "layoutJump", "layoutAttack"})
    EXPECT_FALSE(game::overlaps(after, m.rect(other))) << other;
  // The size button acts on the picked control, here the joystick, since it was the last one
  // dragged.
  ASSERT_TRUE(m.press("layoutBigger"));
  EXPECT_GT(m.rect("layoutJoystick").w, after.w);
  ASSERT_TRUE(m.press("layoutReset"));
  EXPECT_FLOAT_EQ(m.rect("layoutJoystick").w, before.w);
  // Reset removes the stored joystick spot as well as restoring the width, so the default applies
  // again.
  EXPECT_FALSE(game::storedPlacement(m.store()).joystick.has_value());
  ASSERT_TRUE(m.press("layoutDone"));
  EXPECT_FALSE(m.scene().findAny("layoutEditor")->activeSelf());
  EXPECT_TRUE(m.scene().findAny("settingsPanel")->activeSelf());
}

TEST(Settings, AStoredSpotThatIsNotThreeNumbersIsTheDefault) {
  // "10 10 5" and "-5 10 100" are three numbers and still refused, so range matters as well as
  // count. Missing, extra and non-numeric fields are refused too.
  for (const char* bad : {"", "1 2", "a b c", "10 10 5", "10 10 100 4", "-5 10 100"})
    EXPECT_FALSE(game::parseControlSpot(bad).has_value()) << "'" << bad << "'";
  // A valid spot must survive parsing and formatting unchanged, so that saving it again does not
  // shift the control.
  const auto good = game::parseControlSpot("116 116 200");
  ASSERT_TRUE(good.has_value());
  EXPECT_EQ(game::formatControlSpot(*good), "116 116 200");
}

// The menu's sky covers the whole picture at every shape: no strip of
// clear colour along an edge.
TEST(Settings, TheMenuSkyFillsThePictureAtEveryShape) {
  for (Vec2 screen : {Vec2{1280, 720}, Vec2{800, 600}, Vec2{2560, 1080}, Vec2{720, 1280}, Vec2{1080, 2520}}) {
    testsupport::WorldSetup setup;
    setup.screen = screen;
    MenuWorld m(setup);
    GameObject* cam = m.scene().mainCamera();
    const float half = cam->get<engine::Camera>()->halfHeight(screen), halfW = half * screen.x / screen.y;
    GameObject* bg = m.scene().findAny("bg");
    const auto* sky = bg->get<engine::SpriteRenderer>();
    const Vec2 c = cam->position().xy(), b = bg->position().xy();
    EXPECT_LE(b.y - sky->drawSize.y / 2, c.y - half) << screen.x << "x" << screen.y;
    EXPECT_GE(b.y + sky->drawSize.y / 2, c.y + half) << screen.x << "x" << screen.y;
    EXPECT_LE(b.x - sky->drawSize.x / 2, c.x - halfW) << screen.x << "x" << screen.y;
    EXPECT_GE(b.x + sky->drawSize.x / 2, c.x + halfW) << screen.x << "x" << screen.y;
  }
}
