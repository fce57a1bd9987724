// The menu scene through its buttons, as a player taps them, over the states
// the store can be in.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "app/Art.h"
#include "app/Dump.h"
#include "menu/StickColors.h"
#include "menu/leftRightUI.h"
#include "menu/menuButtonUI.h"
#include "platform/Render.h"
#include "tests/support/GameFixture.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Store;
using testsupport::GameWorld;
namespace keys = game::keys;

using Prepare = std::function<void(Store&)>;

// A menu on a store that holds only what `prepare` writes (no level number).
struct Menu : GameWorld {
  // Runs a GameWorld on the "Menu" scene, with the caller's prepare wrapped so that it starts from
  // a store without a level number. Two frames then pass, so a test body looks at a menu that has
  // already started and read the store.
  explicit Menu(Prepare prepare = {}, const testsupport::WorldSetup& setup = {})
      : GameWorld(1, withoutLevel(std::move(prepare)), 1, "Menu", setup) {
    frames(2);
  }
  // The level key is deleted before prepare runs, so a level that prepare writes survives. An
  // empty prepare is allowed and has to be tested for, because calling an empty std::function
  // throws. The returned function holds its own copy of prepare and does not depend on the
  // argument's lifetime.
  static Prepare withoutLevel(Prepare prepare) {
    return [prepare](Store& s) {
      s.deleteKey(keys::globalLevel);
      if (prepare) prepare(s);
    };
  }
  // The lookup has to reach hidden objects too: shown() asks about closed panels, and the reset
  // button's alpha is read while the settings panel is still closed.
  GameObject& object(const std::string& name) {
    GameObject* o = scene().findAny(name);
    EXPECT_TRUE(o) << name;
    return *o;
  }
  const engine::Image& imageOf(const std::string& name) { return *object(name).get<engine::Image>(); }
  float alpha(const std::string& name) { return imageOf(name).color.a; }
  bool shown(const std::string& name) { return object(name).activeInHierarchy(); }
  game::menuButtonUI& button(const std::string& name) { return *object(name).get<game::menuButtonUI>(); }
  // Compares the sprite itself with the sound-off picture, so false means that some other picture
  // is showing.
  bool soundIconIsOff() { return imageOf("sound").sprite == art::menuPictures().soundOff; }
  Color swatch() { return imageOf("colorSwatch").color; }
  // Read from the Left arrow even after a press on Right, so the chooser test also requires a
  // press on one arrow to reach the other arrow's col.
  int leftCol() { return object("Left").get<game::leftRightUI>()->col; }
  bool has(const char* key) { return store().hasKey(key); }
};

// Builds a Prepare that writes the given pairs, the ints before the strings. The lists are copied
// into vectors because an initializer_list does not own its elements, and the returned function
// runs after the call's temporaries are gone. The char pointers are copied as pointers, so pass
// literals or the key constants, not the c_str() of a temporary.
Prepare storing(std::initializer_list<std::pair<const char*, int>> ints,
                std::initializer_list<std::pair<const char*, const char*>> strings = {}) {
  std::vector<std::pair<const char*, int>> i(ints);
  std::vector<std::pair<const char*, const char*>> t(strings);
  return [i, t](Store& s) {
    for (auto [key, value] : i) s.setInt(key, value);
    for (auto [key, value] : t) s.setString(key, value);
  };
}

// The swatch expected when the store names no colour from 1 to 4. It equals the first stick
// colour, so a missing key, 0 and 5 all show the same swatch, while col tells them apart: 1 for a
// missing key, 0 for an invalid number.
constexpr Color kSceneSwatch = game::kStickColors[0];

// --- what the menu shows when it starts ---

TEST(Menu, ButtonsDimAndIconsFollowTheStore) {
  // Each row states what the store holds and what the menu must make of it. A saved game means a
  // level past the first, an inventory or the old marker; the reset marker alone does not count as
  // one, it just makes the reset button live. Sound is off for a stored 0, while 2 still counts as
  // on. Colour 3 gives kStickColors[2] and col 3.
  const struct {
    const char* name;
    Prepare prepare;
    bool savedGame;
    bool resetLive;
    bool soundOff;
    Color swatch;
    int col;
  } cases[] = {
      {"fresh install", {}, false, false, false, game::kStickColors[0], 1},
      {"a level past the first", storing({{keys::globalLevel, 4}}), true, false, false, kSceneSwatch, 1},
      {"level 1 but a saved inventory", storing({{keys::globalLevel, 1}}, {{keys::saveInventory, "wood|1|3"}}), true,
       false, false, kSceneSwatch, 1},
      {"the old save1 marker", storing({}, {{keys::save, "x"}}), true, false, false, kSceneSwatch, 1},
      {"an empty saved inventory", storing({}, {{keys::saveInventory, ""}}), false, false, false, kSceneSwatch, 1},
      {"a game was started", storing({{keys::reset, 1}}), false, true, false, kSceneSwatch, 1},
      {"sound off", storing({{keys::sound, 0}}), false, false, true, kSceneSwatch, 1},
      {"sound stored as 2", storing({{keys::sound, 2}}), false, false, false, kSceneSwatch, 1},
      {"yellow", storing({{keys::stickColor, 2}}), false, false, false, game::kStickColors[1], 2},
      {"blue", storing({{keys::stickColor, 3}}), false, false, false, game::kStickColors[2], 3},
      {"green", storing({{keys::stickColor, 4}}), false, false, false, game::kStickColors[3], 4},
      {"colour 0", storing({{keys::stickColor, 0}}), false, false, false, kSceneSwatch, 0},
      {"colour 5", storing({{keys::stickColor, 5}}), false, false, false, kSceneSwatch, 0},
  };
  // Every row gets a new Menu, since the state under test is what the objects take from the store
  // as they start.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Menu m(c.prepare);
    // Play and continue must agree on whether a game is saved: one uses it to ask first, the other
    // to do anything at all. The quit button's flag stays false in every row.
    EXPECT_EQ(m.button("loadGame").haveLoadGame, c.savedGame);
    EXPECT_EQ(m.button("newGame").haveLoadGame, c.savedGame);
    EXPECT_FALSE(m.button("quitButton").haveLoadGame);
    // Half alpha marks a button that would do nothing. Play is at full alpha in both situations,
    // because it works with or without a saved game.
    EXPECT_FLOAT_EQ(m.alpha("loadGame"), c.savedGame ? 1.f : 0.5f);
    EXPECT_FLOAT_EQ(m.alpha("newGame"), 1.f);
    EXPECT_EQ(m.swatch(), c.swatch);
    EXPECT_EQ(m.leftCol(), c.col);
    EXPECT_FALSE(m.shown("newGameSure"));
    // The sound switch and the reset button sit in the hidden settings
    // panel, already set up from the store.
    EXPECT_FALSE(m.shown("settingsPanel"));
    EXPECT_FLOAT_EQ(m.alpha("resetButton"), c.resetLive ? 1.f : 0.5f);
    EXPECT_EQ(m.soundIconIsOff(), c.soundOff);
    ASSERT_TRUE(m.press("settingsButton"));
    // Checked again after opening, so that showing the panel cannot change what was set up while
    // it was hidden.
    EXPECT_FLOAT_EQ(m.alpha("resetButton"), c.resetLive ? 1.f : 0.5f);
    // Yes writes 0 to this key and continue writes 1, so the default of -1 is what shows that the
    // key is absent.
    EXPECT_EQ(m.store().getInt(keys::loadGame, -1), -1) << "starting the menu writes nothing";
  }
}

// Scripts and outside checks see the menu only through the dump.
TEST(Menu, EveryNamedMenuObjectHasAUiLineInTheDump) {
  // Level 3 counts as a saved game, so the press on play below opens the confirmation, and the
  // last check has an active newGameSure to find.
  Menu m(storing({{keys::globalLevel, 3}}));
  ASSERT_TRUE(m.press("newGame"));
  const std::string dump = game::snapshot(m.engine());
  // The searched text stops before the value of active, so an object in a closed panel must have
  // its line as well.
  for (const char* name : {"newGame", "loadGame", "quitButton", "settingsButton", "settingsPanel", "closeSettings",
                           "sound", "resetButton", "Left", "Right", "colorSwatch", "newGameSure", "yesButton",
                           "noButton", "promoWeighted", "promoSimple"})
    EXPECT_NE(dump.find("{\"ui\":\"" + std::string(name) + "\",\"active\":"), std::string::npos) << name;
  EXPECT_NE(dump.find("{\"ui\":\"newGameSure\",\"active\":true,"), std::string::npos) << dump;
}

// --- play, continue, the confirmation ---

// The timing itself: LevelFlow.TheMenuPlayButtonStartsTheLevelSceneAfterAShortBeat.
TEST(Menu, PlayWithoutASavedGameMarksAGameStartedAndGoesStraightOn) {
  Menu m;
  ASSERT_TRUE(m.press("newGame"));
  EXPECT_EQ(m.store().getInt(keys::reset, 0), 1);
  EXPECT_FALSE(m.shown("newGameSure"));
  // Longer than the short delay before the level scene loads, and the same wait after which the
  // tests below still expect "Menu".
  m.seconds(0.2);
  EXPECT_EQ(m.scene().name(), "Staza1");
}

TEST(Menu, PlayWithASavedGameAsksFirstAndNoKeepsEverything) {
  // Sound is stored as 0, not its default, so that the last check would notice No putting settings
  // back to their defaults.
  Menu m(storing({{keys::globalLevel, 6}, {keys::sound, 0}}));
  ASSERT_TRUE(m.press("newGame"));
  EXPECT_TRUE(m.shown("newGameSure"));
  // The marker that a plain play writes at once must still be missing here: asking the question
  // does not start a game.
  EXPECT_FALSE(m.has(keys::reset));
  // Well past the 0.2 seconds in which an unasked play reaches the level, so a start that was
  // scheduled anyway would show up.
  m.seconds(0.5);
  EXPECT_EQ(m.scene().name(), "Menu");
  ASSERT_TRUE(m.press("noButton"));
  EXPECT_FALSE(m.shown("newGameSure"));
  m.seconds(0.5);
  EXPECT_EQ(m.scene().name(), "Menu");
  EXPECT_EQ(m.store().getInt(keys::globalLevel, 0), 6);
  EXPECT_EQ(m.store().getInt(keys::sound, 1), 0);
}

TEST(Menu, TheConfirmationCoversTheMenu) {
  Menu m(storing({{keys::globalLevel, 6}}));
  ASSERT_TRUE(m.press("newGame"));
  // The tap goes to the place where the continue button is drawn, not to the button by name, so
  // whatever lies on top there receives it.
  const engine::Vec2 continueAt = engine::uiRect(m.object("loadGame"), m.engine().screenSize()).center();
  m.tapScreen(continueAt);
  m.frames(2);
  EXPECT_EQ(m.scene().name(), "Menu");
  // Continue would have written 1 here, so a missing key shows that the tap never reached the
  // button.
  EXPECT_FALSE(m.has(keys::loadGame));
}

TEST(Menu, YesErasesEverythingAndStartsLevelOneAtOnce) {
  Menu m(storing({{keys::globalLevel, 6}, {keys::sound, 0}, {keys::stickColor, 3}, {keys::reset, 1}},
                 {{keys::saveInventory, "wood|1|3"}}));
  ASSERT_TRUE(m.press("newGame"));
  ASSERT_TRUE(m.press("yesButton"));
  EXPECT_EQ(m.scene().name(), "Staza1");  // the press's second frame already loaded it
  // 0 tells the level scene to start anew, where continue writes 1. The default of -1 separates a
  // written 0 from a missing key.
  EXPECT_EQ(m.store().getInt(keys::loadGame, -1), 0);
  for (const char* erased : {keys::globalLevel, keys::sound, keys::stickColor, keys::reset, keys::saveInventory})
    EXPECT_FALSE(m.has(erased)) << erased;
  // The running world must match the erased store: level 1 instead of 6, and sound on although 0
  // was stored before.
  EXPECT_EQ(m.world().globalLevel, 1);
  EXPECT_TRUE(m.world().globalSound);
}

TEST(Menu, ContinueGoesOnWithTheStoredGameOnlyWhenThereIsOne) {
  Menu fresh;
  // press succeeds even though the button does nothing without a saved game, so its result says
  // that the press was made, not that it had an effect.
  ASSERT_TRUE(fresh.press("loadGame"));
  fresh.seconds(0.5);
  EXPECT_EQ(fresh.scene().name(), "Menu");
  EXPECT_FALSE(fresh.has(keys::loadGame));

  Menu saved(storing({{keys::globalLevel, 7}}));
  EXPECT_NE(saved.object("loadGameLevel").get<engine::Text>()->text.find("LEVEL 7"), std::string::npos);
  ASSERT_TRUE(saved.press("loadGame"));
  EXPECT_EQ(saved.scene().name(), "Staza1");
  EXPECT_EQ(saved.store().getInt(keys::loadGame, -1), 1);
  EXPECT_EQ(saved.world().globalLevel, 7);
}

// The label names the level that continuing builds, whatever the store holds.
TEST(Menu, TheContinueButtonNamesTheLevelItContinues) {
  // Levels outside 1 to 30 are brought to the nearer end: 99 reads "LEVEL 30" and -4 reads "LEVEL
  // 1". The inventory in the -4 row makes it a saved game whatever the level number.
  const struct {
    const char* name;
    Prepare prepare;
    const char* label;
  } cases[] = {
      {"level 7", storing({{keys::globalLevel, 7}}), "LEVEL 7"},
      {"beyond the last level", storing({{keys::globalLevel, 99}}), "LEVEL 30"},
      {"below the first with an inventory", storing({{keys::globalLevel, -4}}, {{keys::saveInventory, "wood|1|3"}}),
       "LEVEL 1"},
      {"no saved game", {}, "no saved game"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Menu m(c.prepare);
    EXPECT_EQ(m.object("loadGameLevel").get<engine::Text>()->text, c.label);
    // Without a saved game, continue loads no level, so there is nothing to compare the label
    // with.
    if (!m.button("loadGame").haveLoadGame) continue;
    ASSERT_TRUE(m.press("loadGame"));
    // Ties the label to the level really loaded: for a stored 99, globalLevel must be 30 as well.
    EXPECT_EQ("LEVEL " + std::to_string(m.world().globalLevel), c.label);
  }
}

TEST(Menu, QuitEndsTheApplication) {
  Menu m;
  EXPECT_FALSE(m.engine().quitRequested());
  ASSERT_TRUE(m.press("quitButton"));
  EXPECT_TRUE(m.engine().quitRequested());
}

// --- settings ---

TEST(Menu, TheSettingsPanelOpensClosesAndTheSoundSwitchFlips) {
  // With no sound key the sound counts as on, so the first press writes 0 and the second writes 1.
  // The settings button is a toggle: its second press closes the panel, and the panel is then
  // reopened to try closeSettings.
  Menu m;
  ASSERT_TRUE(m.press("settingsButton"));
  EXPECT_TRUE(m.shown("settingsPanel"));
  ASSERT_TRUE(m.press("sound"));
  EXPECT_EQ(m.store().getInt(keys::sound, -1), 0);
  EXPECT_TRUE(m.soundIconIsOff());
  ASSERT_TRUE(m.press("sound"));
  EXPECT_EQ(m.store().getInt(keys::sound, -1), 1);
  EXPECT_FALSE(m.soundIconIsOff());
  ASSERT_TRUE(m.press("settingsButton"));
  EXPECT_FALSE(m.shown("settingsPanel"));
  ASSERT_TRUE(m.press("settingsButton"));
  ASSERT_TRUE(m.press("closeSettings"));
  EXPECT_FALSE(m.shown("settingsPanel"));
}

TEST(Menu, ResetErasesProgressButKeepsTheSoundSetting) {
  // The reset marker has to be present, or the press would do nothing. Sound is stored as 0
  // because a kept 0 can be told from the default of on.
  Menu m(storing({{keys::reset, 1}, {keys::sound, 0}, {keys::globalLevel, 9}, {keys::stickColor, 3}},
                 {{keys::saveInventory, "wood|1|3"}}));
  ASSERT_TRUE(m.press("settingsButton"));
  ASSERT_TRUE(m.press("resetButton"));
  EXPECT_EQ(m.store().getInt(keys::sound, 1), 0);
  for (const char* erased : {keys::globalLevel, keys::stickColor, keys::reset, keys::saveInventory})
    EXPECT_FALSE(m.has(erased)) << erased;
  EXPECT_FLOAT_EQ(m.alpha("resetButton"), 0.5f);
  EXPECT_EQ(m.swatch(), game::kStickColors[2]) << "the swatch keeps the old colour until the next menu";
  m.store().setInt(keys::globalLevel, 4);  // a second press finds the marker gone and does nothing
  ASSERT_TRUE(m.press("resetButton"));
  EXPECT_EQ(m.store().getInt(keys::globalLevel, 0), 4);
}

// Keys and pad, UI size, touch layout and the window are the player's
// preferences, not progress: neither way of starting over takes them.
TEST(Menu, ResetAndStartingOverKeepThePlayersPreferences) {
  const std::pair<const char*, int> kInts[] = {
      {"uiScale", 2}, {"windowX", 40}, {"windowWidth", 900}, {"windowFullscreen", 1}};
  const std::pair<const char*, const char*> kStrings[] = {
      {"keyJump", "K"}, {"keyMoveLeft2", ""}, {"padPause", "back"}, {"layoutJoystick", "30 40 200"}};
  // The two routes that erase progress, each as the buttons to press in order.
  const struct {
    const char* way;
    std::vector<const char*> presses;
  } ways[] = {{"reset", {"settingsButton", "resetButton"}}, {"yes", {"newGame", "yesButton"}}};
  for (const auto& w : ways) {
    SCOPED_TRACE(w.way);
    Menu m([&](Store& s) {
      // Each route needs its own condition: reset acts only with the marker, and play shows the
      // yes button only when a game is saved, which level 9 and the old marker provide.
      storing({{keys::reset, 1}, {keys::globalLevel, 9}}, {{"save1", "x"}})(s);
      for (auto [k, v] : kInts) s.setInt(k, v);
      for (auto [k, v] : kStrings) s.setString(k, v);
    });
    for (const char* b : w.presses) ASSERT_TRUE(m.press(b)) << b;
    // Proves that the route really erased something; otherwise a press without effect would pass
    // the preference checks below.
    EXPECT_FALSE(m.store().hasKey(keys::globalLevel));
    // The defaults -1 and "?" match no stored value, so a lost key cannot pass for a kept one.
    for (auto [k, v] : kInts) EXPECT_EQ(m.store().getInt(k, -1), v) << k;
    for (auto [k, v] : kStrings) EXPECT_EQ(m.store().getString(k, "?"), v) << k;
  }
}

TEST(Menu, ResetBeforeAnyGameChangesNothing) {
  // Level 5 is a saved game, but there is no reset marker. The reset button goes by the marker
  // alone, so the level and the sound setting both stay.
  Menu m(storing({{keys::globalLevel, 5}, {keys::sound, 0}}));
  ASSERT_TRUE(m.press("settingsButton"));
  ASSERT_TRUE(m.press("resetButton"));
  EXPECT_EQ(m.store().getInt(keys::globalLevel, 0), 5);
  EXPECT_EQ(m.store().getInt(keys::sound, 1), 0);
}

// --- the colour chooser ---

TEST(Menu, TheColourChooserWrapsBothWaysAndTheStickWearsIt) {
  // Colours 1 to 4 form a ring: Right from 4 gives 1, Left from 1 gives 4. A stored number outside
  // the ring leaves the arrows dead, and it is neither corrected nor overwritten.
  const struct {
    int stored;
    const char* arrow;
    std::optional<int> after;  // nothing: the click does nothing
  } cases[] = {
      {1, "Right", 2}, {2, "Right", 3}, {3, "Right", 4}, {4, "Right", 1}, {1, "Left", 4},         {2, "Left", 1},
      {3, "Left", 2},  {4, "Left", 3},  {0, "Right", {}}, {5, "Left", {}}, {-1, "Right", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored) + " " + c.arrow);
    Menu m(storing({{keys::stickColor, c.stored}}));
    const Color before = m.swatch();
    ASSERT_TRUE(m.press(c.arrow));
    EXPECT_EQ(m.store().getInt(keys::stickColor, 1), c.after.value_or(c.stored));
    // Stored colours count from 1 and the table from 0, so colour 4 is kStickColors[3]. Dead
    // arrows leave the swatch as it was.
    EXPECT_EQ(m.swatch(), c.after ? game::kStickColors[size_t(*c.after - 1)] : before);
    // col follows the stored colour after a working press and is 0 for a number outside 1 to 4.
    EXPECT_EQ(m.leftCol(), c.after.value_or(0));
  }
}

TEST(Menu, TheChosenColourTintsTheStickInTheLevel) {
  // 0 and 9 name no colour, so stickColor gives nothing and the stick wears the first colour, as
  // the menu's swatch does.
  for (int stored : {1, 2, 3, 4, 0, 9}) {
    SCOPED_TRACE(stored);
    GameWorld g(1, storing({{keys::stickColor, stored}}));
    const Color expected = game::stickColor(stored).value_or(game::kStickColors[0]);
    EXPECT_EQ(g.player()->gameObject().get<engine::SpriteRenderer>()->color, expected);
  }
}

}  // namespace
