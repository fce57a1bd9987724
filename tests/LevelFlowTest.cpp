// The level's end: the completed panel and its timing, pausing, death,
// the end-panel buttons, the loading cover and the menu's way in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "menu/menuButtonUI.h"
#include "platform/Ui.h"
#include "support/GameFixture.h"
#include "world/LevelLayouts.h"
#include "world/LuckyBlock.h"
#include "world/SavedState.h"
#include "world/gameEndButton.h"

using engine::GameObject;
using engine::Vec3;
using testsupport::GameWorld;
namespace keys = game::keys;

namespace {

// Drives a whole GameWorld in fixed steps of 1/60 s and checks when the end of a level shows and
// what it leaves in the store. Tests reach the win either by starting a block's real outcome,
// which runs before the finish check, or by filling the counter and calling that check themselves.
// Death, pause and button presses are then placed before, inside or after the wait that follows.
// The stored level and inventory are read alongside the panels, because the next scene starts from
// them.
constexpr float kFrame = float(1.0 / 60);

// Breaks lucky block `number` the way a tap does.
void breakLucky(GameWorld& g, int number) {
  for (GameObject* o : g.named("luckyBlock(Clone)")) {
    auto* lucky = o->get<game::LuckyBlock>();
    if (lucky->luckyNumber != number) continue;
    lucky->markOutcomeStarted();
    g.world().startRoutine(g.world().waitAndCreateLuckyItem(o->position(), number));
    g.scene().destroy(*o);
    return;
  }
  ADD_FAILURE() << "no lucky block " << number;
}

bool completedShown(GameWorld& g) { return g.world().levelCompletedUI.get()->activeSelf(); }
bool failedShown(GameWorld& g) { return g.world().levelFailedUI.get()->activeSelf(); }
// The name must exist in the scene: findAny gives null for a missing one, and the result is
// dereferenced here.
GameObject& named(GameWorld& g, const std::string& name) { return *g.scene().findAny(name); }

// Every target ended now: the completed panel follows 3 s later.
void finishTargets(GameWorld& g) {
  game::display& d = g.world();
  d.luckyDestroyed = d.luckyCountLevel;
  d.CheckIfLevelIsFinished();
}

}  // namespace

TEST(LevelFlow, LevelOneCompletesThreePointThreeSecondsAfterItsBlockBreaks) {
  GameWorld g(1);
  g.frames(10);
  game::display& d = g.world();
  game::stick& st = *g.player();
  breakLucky(g, 1);
  // 0.3 s is 18 frames and 3 s is 180, so frame 197 is the last one without the panel.
  g.frames(197);
  EXPECT_FALSE(completedShown(g));
  EXPECT_FALSE(d.levelFinished);
  g.frame();  // 198 frames: 0.3 s, then 3 s
  ASSERT_TRUE(completedShown(g));
  EXPECT_TRUE(d.levelFinished);
  EXPECT_FALSE(st.gameObject().activeSelf()) << "hidden";
  // Because the object is only hidden, the reference st can still be used for the late death
  // below.
  EXPECT_TRUE(st.gameObject().alive()) << "not removed";
  EXPECT_FALSE(st.joy.get()->activeSelf());
  EXPECT_FALSE(d.inventoryShortButtons[0].get()->parent()->activeSelf());
  EXPECT_FALSE(st.healthBar.get()->parent()->activeSelf());
  EXPECT_FALSE(g.store().getString(keys::saveInventory, "").empty()) << "the inventory was saved";
  // The play timer stands still from now on.
  const float timer = d.scoreTimer;
  g.seconds(2);
  EXPECT_EQ(d.scoreTimer, timer);
  // A death now does nothing.
  st.playerDied();
  EXPECT_TRUE(st.live);
  EXPECT_FALSE(failedShown(g));
}

TEST(LevelFlow, ThePlayTimeIsRoundedToHundredthsHalfToEvenWithoutTrailingZeros) {
  struct Case {
    float seconds;
    const char* text;
  };
  // 0.125 and 0.375 are exact in binary, so they are true ties: 0.125 goes down to the even 0.12,
  // 0.375 up to the even 0.38. 0.999 rounds to 1.00 and prints as 1. A new value must survive
  // subtracting and re-adding one frame, or the exact comparison below stops the test.
  for (const Case& c : {Case{12.3f, "12.3"}, Case{45.0f, "45"}, Case{7.25f, "7.25"}, Case{0.999f, "1"},
                        Case{3.004f, "3"}, Case{0.125f, "0.12"}, Case{0.375f, "0.38"}, Case{61.07f, "61.07"}}) {
    SCOPED_TRACE(c.text);
    GameWorld g(1);
    g.frames(2);
    game::display& d = g.world();
    finishTargets(g);
    // One frame short of the 180 in 3 s, so the next frame is the one that shows the panel.
    g.frames(179);
    // The frame that shows the panel first adds its own time to the timer.
    g.frame([&] { d.scoreTimer = c.seconds - kFrame; });
    ASSERT_TRUE(completedShown(g));
    ASSERT_EQ(d.scoreTimer, c.seconds) << "chosen so that adding the frame back is exact";
    auto* text = d.levelCompletedUI.get()->child(6)->get<engine::Text>();
    EXPECT_EQ(text->text, std::string("Time Played: ") + c.text + "s");
  }
}

TEST(LevelFlow, PausingFreezesTheWaitAndTheTimerAndATapResumes) {
  GameWorld g(1);
  g.frames(10);
  game::display& d = g.world();
  breakLucky(g, 1);
  g.seconds(1);
  GameObject& controls = *named(g, "pauseButton").parent();
  ASSERT_TRUE(g.press("pauseButton"));
  EXPECT_EQ(g.engine().timeScale(), 0);
  EXPECT_TRUE(d.pauseUI.get()->activeSelf());
  EXPECT_TRUE(named(g, "backButton").activeInHierarchy());
  EXPECT_FALSE(controls.activeSelf());
  EXPECT_FALSE(g.store().getString(keys::saveInventory, "").empty()) << "pausing saves";
  const float timer = d.scoreTimer;
  // Far longer than what is left of the wait, so a wait that ignored the pause would show the
  // panel here.
  g.seconds(10);
  EXPECT_FALSE(completedShown(g));
  EXPECT_EQ(d.scoreTimer, timer);
  ASSERT_TRUE(g.press("PauseUI"));  // a tap on the panel, away from the back button
  EXPECT_EQ(g.engine().timeScale(), 1);
  EXPECT_FALSE(d.pauseUI.get()->activeSelf());
  EXPECT_TRUE(controls.activeSelf());
  // 1 s before the pause and 2.2 s after it make 3.2 s, just short of 3.3 s even with the few
  // frames the presses take. The next 0.2 s goes past it.
  g.seconds(2.2);
  EXPECT_FALSE(completedShown(g));
  g.seconds(0.2);
  EXPECT_TRUE(completedShown(g));
}

TEST(LevelFlow, EscapeAndLosingFocusPauseOnlyARunningLevel) {
  GameWorld g(2);
  g.frames(5);
  game::display& d = g.world();
  g.frame([&] { g.input().setButton(engine::VirtualButton::Pause, true); });
  g.input().setButton(engine::VirtualButton::Pause, false);
  EXPECT_EQ(g.engine().timeScale(), 0);
  EXPECT_TRUE(d.pauseUI.get()->activeSelf());
  g.press("PauseUI");
  ASSERT_EQ(g.engine().timeScale(), 1);
  // Removes what the first pause saved, so the text found below can only come from losing focus.
  g.store().deleteKey(keys::saveInventory);
  g.frame([&] { g.input().setFocusLost(); });
  EXPECT_EQ(g.engine().timeScale(), 0);
  EXPECT_TRUE(d.pauseUI.get()->activeSelf());
  EXPECT_FALSE(g.store().getString(keys::saveInventory, "").empty()) << "like the button, it saves";
  g.press("PauseUI");
  // Finished or dead: losing focus leaves the game alone.
  d.levelFinished = true;
  g.frame([&] { g.input().setFocusLost(); });
  EXPECT_EQ(g.engine().timeScale(), 1);
  // Cleared again so that the next check rests on the death alone.
  d.levelFinished = false;
  g.player()->playerDied();
  g.frame([&] { g.input().setFocusLost(); });
  EXPECT_EQ(g.engine().timeScale(), 1);
  EXPECT_FALSE(d.pauseUI.get()->activeSelf());
}

TEST(LevelFlow, TheBackButtonOnThePausePanelGoesToTheMenuRunning) {
  GameWorld g(3);
  g.frames(5);
  ASSERT_TRUE(g.press("pauseButton"));
  ASSERT_EQ(g.engine().timeScale(), 0);
  ASSERT_TRUE(g.press("backButton"));
  // Time must run again before the menu opens, or it would start frozen.
  EXPECT_EQ(g.engine().timeScale(), 1);
  EXPECT_EQ(g.scene().name(), "Menu");
}

// Once every target has ended the level is won: a death in the 3 s before
// the panel (the last TNT's own blast, a fall) no longer takes it back.
TEST(LevelFlow, ADeathDuringTheWaitNoLongerLosesAWonLevel) {
  struct Case {
    const char* what;
    std::function<void(GameWorld&)> kill;
  };
  const Case cases[] = {
      {"the death sequence itself", [](GameWorld& g) { g.player()->playerDied(); }},
      {"a blow past its health",
       [](GameWorld& g) {
         game::stick& st = *g.player();
         // 500 is well above the full health of 100, so this blow would normally kill.
         st.minusHealthWithBounce(500, *named(g, "DeleteChecker").get<engine::Collider>(), 0);
       }},
      {"the kill zone",
       [](GameWorld& g) {
         GameObject& self = g.player()->gameObject();
         self.setPosition(named(g, "DeleteChecker").position());
         // Gives the kill zone a few frames to notice the player standing in it.
         g.frames(3);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameWorld g(7);
    g.frames(10);
    finishTargets(g);
    g.seconds(1.5);
    c.kill(g);
    ASSERT_NE(g.player(), nullptr);
    EXPECT_TRUE(g.player()->live);
    // 1.5 s and 1.6 s make 3.1 s, just past the wait.
    g.seconds(1.6);
    EXPECT_FALSE(failedShown(g));
    EXPECT_TRUE(completedShown(g));
    EXPECT_TRUE(g.world().levelFinished);
    // A death that counts on level 7 stores 6, so a 7 here shows that it was ignored.
    EXPECT_EQ(g.store().getInt(keys::globalLevel, 1), 7) << "not sent a level back";
    EXPECT_FALSE(g.store().getString(keys::saveInventory, "").empty()) << "saved, not forgotten";
  }
}

// Before the check passes a death still fails the level, even when the
// outcome that ends the last target runs out after it.
TEST(LevelFlow, ADeathBeforeTheLastTargetEndsFailsTheLevel) {
  GameWorld g(1);
  g.frames(10);
  breakLucky(g, 1);
  // The outcome takes 0.3 s, so at 0.1 s the finish check has not passed yet.
  g.seconds(0.1);
  g.player()->playerDied();
  g.seconds(5);
  EXPECT_FALSE(completedShown(g));
  EXPECT_TRUE(failedShown(g));
  EXPECT_FALSE(g.world().levelFinished);
}

TEST(LevelFlow, NextStoresTheNextLevelAndReloadsAfterAFifthOfASecond) {
  GameWorld g(1);
  g.frames(2);
  finishTargets(g);
  g.seconds(3.05);
  ASSERT_TRUE(completedShown(g));
  ASSERT_TRUE(g.press("nextButton"));  // clicked in the second of two frames
  EXPECT_EQ(g.store().getInt(keys::globalLevel, 1), 2);
  // The level is stored at the click, but the reload waits 0.2 s, which is 12 frames: 10 here and
  // 2 more below.
  g.frames(10);
  EXPECT_TRUE(g.world().levelFinished) << "still the finished level: not before 0.2 s";
  g.frames(2);
  EXPECT_EQ(g.scene().name(), "Staza1");
  EXPECT_EQ(g.world().globalLevel, 2);
  EXPECT_FALSE(g.world().levelFinished);
}

TEST(LevelFlow, NextAfterLevelThirtyGoesToTheMenuAndKeepsThirty) {
  GameWorld g(30);
  g.frames(2);
  finishTargets(g);
  g.seconds(3.05);
  ASSERT_TRUE(completedShown(g));
  ASSERT_TRUE(g.press("nextButton"));
  g.seconds(0.25);
  EXPECT_EQ(g.scene().name(), "Menu");
  EXPECT_EQ(g.store().getInt(keys::globalLevel, 1), 30);
}

// A quick second tap on an end button, before the scene changes, is the
// same click: the level goes up once and one advertisement is asked for.
TEST(LevelFlow, AnEndButtonTappedTwiceActsOnce) {
  struct Case {
    const char* button;
    int level;
    bool die;
    int wantLevel;
  };
  // Next raises 1 to 2. For retry, the death itself has already lowered 7 to 6, and the button
  // must not lower it again.
  const Case cases[] = {{"nextButton", 1, false, 2}, {"retryButton", 7, true, 6}};
  for (const Case& c : cases) {
    testsupport::WorldSetup phone;
    phone.platform = engine::Platform::Android;
    GameWorld g(c.level, {}, 1, "Staza1", phone);
    g.frames(2);
    if (c.die) {
      g.player()->playerDied();
      g.frame();
    } else {
      finishTargets(g);
      g.seconds(3.05);
    }
    const auto& calls = g.engine().ads().calls();
    const auto shows = [&] { return std::count(calls.begin(), calls.end(), "admob.interstitial.show"); };
    // Counted once the end panel is up, so that only what the button adds is measured.
    const auto before = shows();
    ASSERT_TRUE(g.press(c.button)) << c.button;
    // Two presses take about four frames, well inside the 12 before the scene changes.
    ASSERT_TRUE(g.press(c.button)) << c.button;
    EXPECT_EQ(shows() - before, 1) << c.button;
    EXPECT_EQ(g.store().getInt(keys::globalLevel, 1), c.wantLevel) << c.button;
    g.seconds(0.25);
    EXPECT_EQ(g.scene().name(), "Staza1") << c.button;
    EXPECT_EQ(g.world().globalLevel, c.wantLevel) << c.button;
  }
}

TEST(LevelFlow, RetryAfterDyingOnLevelSevenPlaysLevelSixFromScratch) {
  GameWorld g(7);
  g.frames(2);
  // Saved with 40 health, so the 100 at the end proves that the save was not carried over.
  g.player()->health = 40;
  g.world().encodeData();
  g.player()->playerDied();
  g.frame();
  EXPECT_EQ(g.store().getInt(keys::globalLevel, 1), 6);
  ASSERT_TRUE(g.press("retryButton"));
  g.seconds(0.25);
  EXPECT_EQ(g.scene().name(), "Staza1");
  EXPECT_EQ(g.world().globalLevel, 6);
  ASSERT_NE(g.player(), nullptr);
  EXPECT_FLOAT_EQ(g.player()->health, 100);
}

TEST(LevelFlow, ALevelThatBuildsNothingNeverCompletes) {
  GameWorld g(31);
  // Zero blocks ended out of zero must not pass for a win, however long the level runs.
  g.seconds(8);
  EXPECT_FALSE(completedShown(g));
  EXPECT_EQ(g.world().luckyCountLevel, 0);
}

TEST(LevelFlow, SeveralPassingChecksShowTheSamePanel) {
  GameWorld g(1);
  g.frames(2);
  finishTargets(g);
  g.seconds(0.5);
  g.world().CheckIfLevelIsFinished();
  // 0.5 s and 3.1 s make 3.6 s, more than 3 s after either check.
  g.seconds(3.1);
  EXPECT_TRUE(completedShown(g));
  g.seconds(1);
  EXPECT_TRUE(completedShown(g));
  EXPECT_TRUE(g.world().levelFinished);
}

TEST(LevelFlow, TheLoadingCoverTakesItselfAwayAfterOneAndAHalfSeconds) {
  GameWorld g(1);
  ASSERT_NE(g.scene().findAny("Loading"), nullptr);
  g.seconds(1.45);
  EXPECT_NE(g.scene().findAny("Loading"), nullptr);
  g.seconds(0.1);
  EXPECT_EQ(g.scene().findAny("Loading"), nullptr);
}

TEST(LevelFlow, TheEndCardGoesToTheMenuOnAnyPress) {
  GameWorld g(1);
  g.scene().create("gameEnd").add<game::gameEndButton>();
  g.frames(3);
  EXPECT_EQ(g.scene().name(), "Staza1");
  // The corner point shows that the press needs no button under it.
  g.frame([&] { g.input().fingerDown(0, {5, 5}); });
  EXPECT_EQ(g.scene().name(), "Menu");
}

// With no progress stored; a stored game makes play ask first (MenuTest).
TEST(LevelFlow, TheMenuPlayButtonStartsTheLevelSceneAfterAShortBeat) {
  GameWorld g(1, {}, 1, "Menu");
  g.frames(2);
  ASSERT_TRUE(g.press("newGame"));  // clicked in the second of two frames
  g.frames(8);
  EXPECT_EQ(g.scene().name(), "Menu");
  g.frames(1);  // 0.15 s is nine frames
  EXPECT_EQ(g.scene().name(), "Staza1");
  EXPECT_EQ(g.world().globalLevel, 1);
}

TEST(LevelFlow, TheBackButtonKnowsWhenThePointerIsOverIt) {
  GameWorld g(1);
  g.frames(2);
  ASSERT_TRUE(g.press("pauseButton"));
  GameObject& back = named(g, "backButton");
  auto* ui = back.get<game::menuButtonUI>();
  EXPECT_FALSE(ui->over);
  // The enter event is sent by hand, since the flag it sets is what the press below depends on.
  g.engine().ui().pointerEnter(back);
  EXPECT_TRUE(ui->over);
  // A press over the back button does not resume the game.
  g.frame([&] { g.input().pointerDownAt(engine::uiRect(back, g.engine().screenSize()).center()); });
  EXPECT_EQ(g.engine().timeScale(), 0);
  g.engine().ui().pointerExit(back);
  EXPECT_FALSE(ui->over);
}
