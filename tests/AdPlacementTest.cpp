// Which calls each moment of play makes to the two ad services, in order, on
// each platform, through the recording stand-ins the desktop build uses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AppLovin.h"
#include "ads/admob.h"
#include "tests/support/GameFixture.h"

namespace {

using engine::Platform;
using testsupport::GameWorld;
using testsupport::WorldSetup;
using Calls = std::vector<std::string>;
namespace keys = game::keys;

// Every id is different, so a logged call shows which service, which kind of ad and which
// platform's id was used. In each pair the Android id comes first.
game::AdSettings readableIds() {
  game::AdSettings s;
  s.admob.interstitial = {"and-int", "ios-int"};
  s.admob.banner = {"and-ban", "ios-ban"};
  s.max.sdkKey = "KEY";
  s.max.interstitial = {"and-max", "ios-max"};
  return s;
}

// With `fill` false the requests are still made and logged, but no ad arrives.
WorldSetup on(Platform p, bool fill = true, game::AdSettings ads = readableIds()) {
  WorldSetup setup;
  setup.platform = p;
  setup.adFill = fill;
  setup.ads = std::move(ads);
  return setup;
}

// Starts in the menu unless told otherwise; a test of the level itself passes "Staza1" and the
// level number.
struct Game : GameWorld {
  Game(const WorldSetup& setup, const std::string& scene = "Menu", int level = 1)
      : GameWorld(level, {}, 1, scene, setup) {}
  const Calls& calls() { return engine().ads().calls(); }
  // The calls since the last look.
  Calls fresh() {
    // Copies the log from the last mark to its end, then moves the mark. Each call is therefore
    // reported once, and calling this without using the result discards what came before.
    Calls out(calls().begin() + long(seen_), calls().end());
    seen_ = calls().size();
    return out;
  }
  // Finishes the level by making the destroyed count equal the level's total and running the check
  // by hand. The wait lets the finish play out before a test presses nextButton.
  void completeLevel() {
    world().luckyDestroyed = world().luckyCountLevel;
    world().CheckIfLevelIsFinished();
    seconds(3.05);
  }
  size_t seen_ = 0;
};

// The order matters, since the lists are compared whole. In the menu the admob interstitial is
// created but not loaded; the load there goes to max.
const Calls kAndroidMenu = {"admob.interstitial.create and-int", "admob.banner.create and-ban top", "admob.banner.load",
                            "max.init KEY USER_ID", "max.interstitial.load and-max"};
const Calls kIosMenu = {"admob.interstitial.create ios-int", "admob.banner.create ios-ban top", "admob.banner.load",
                        "max.init KEY USER_ID", "max.interstitial.load ios-max"};
const Calls kDesktopMenu = {"max.init KEY USER_ID"};

// The waits lie on either side of the ad's arrival: at 0.2 s it is still on its way, at 0.6 s it
// is ready. The case without fill waits 2 s, so that a missing show cannot be put down to
// lateness. In each mobile case the banner is hidden, with or without an interstitial before it.
TEST(AdPlacement, MenuStartThenPlayOnEachPlatform) {
  const struct {
    const char* name;
    Platform platform;
    bool fill;
    double waitBeforePlay;
    Calls atStart, onPlay, levelStart;
  } cases[] = {
      {"android, ad ready", Platform::Android, true, 0.6, kAndroidMenu,
       {"max.interstitial.show and-max", "admob.banner.hide"},
       {"admob.interstitial.create and-int", "admob.interstitial.load"}},
      {"android, not arrived yet", Platform::Android, true, 0.2, kAndroidMenu, {"admob.banner.hide"},
       {"admob.interstitial.create and-int", "admob.interstitial.load"}},
      {"android, no fill", Platform::Android, false, 2, kAndroidMenu, {"admob.banner.hide"},
       {"admob.interstitial.create and-int", "admob.interstitial.load"}},
      {"ios, ad ready", Platform::IPhone, true, 0.6, kIosMenu, {"max.interstitial.show ios-max", "admob.banner.hide"},
       {"admob.interstitial.create ios-int", "admob.interstitial.load"}},
      {"desktop", Platform::Other, true, 0.6, kDesktopMenu, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Game g(on(c.platform, c.fill));
    EXPECT_EQ(g.fresh(), c.atStart);
    g.seconds(c.waitBeforePlay);
    EXPECT_EQ(g.fresh(), Calls{}) << "waiting calls nothing";
    ASSERT_TRUE(g.press("newGame"));
    EXPECT_EQ(g.fresh(), c.onPlay);
    g.seconds(0.2);  // the level follows 0.15 s later, ad or no ad
    ASSERT_EQ(g.scene().name(), "Staza1");
    EXPECT_EQ(g.fresh(), c.levelStart);
  }
}

TEST(AdPlacement, TheShippedIosSettingsHaveNoMaxInterstitial) {
  Game g(on(Platform::IPhone, true, game::AdSettings{}));
  g.seconds(1);
  // Stops the test if the log is too short, because index 4 is read next. The max load is the
  // fifth and last call of the menu start.
  ASSERT_GE(g.calls().size(), 5u);
  EXPECT_EQ(g.calls()[4], "max.interstitial.load ");
  EXPECT_FALSE(g.scene().mainCamera()->get<game::AppLovin>()->CheckInitLoaded());
  ASSERT_TRUE(g.press("newGame"));
  EXPECT_EQ(g.calls().back(), "admob.banner.hide");
}

TEST(AdPlacement, NextAndRetryAskForTheInterstitialAndEachLevelLoadsANewOne) {
  for (Platform p : {Platform::Android, Platform::IPhone}) {
    const std::string id = p == Platform::Android ? "and-int" : "ios-int";
    const Calls levelStart = {"admob.interstitial.create " + id, "admob.interstitial.load"};
    Game g(on(p), "Staza1", 3);
    EXPECT_EQ(g.fresh(), levelStart);
    g.completeLevel();
    // The level start requested this ad, and the time spent finishing the level was enough for it
    // to arrive.
    EXPECT_TRUE(g.engine().ads().admob().isInterstitialLoaded(g.scene().mainCamera()->get<game::admob>()->interstitial));
    ASSERT_TRUE(g.press("nextButton"));
    EXPECT_EQ(g.fresh(), Calls{"admob.interstitial.show"});
    g.seconds(0.25);
    EXPECT_EQ(g.world().globalLevel, 4);
    EXPECT_EQ(g.fresh(), levelStart);
    // The death is caused in the new level, as playerDied does nothing once a level is finished.
    // It brings up the level-failed screen, which has the retry button the test needs.
    g.player()->playerDied();
    g.frame();
    ASSERT_TRUE(g.press("retryButton"));
    // The retry comes at most about a quarter second into the new level, and the show call is
    // expected without first checking that its ad has loaded.
    EXPECT_EQ(g.fresh(), Calls{"admob.interstitial.show"});
    g.seconds(0.25);
    EXPECT_EQ(g.fresh(), levelStart);
  }
}

TEST(AdPlacement, TheDesktopLevelCallsNothingAtAll) {
  Game g(on(Platform::Other), "Staza1", 3);
  g.completeLevel();
  ASSERT_TRUE(g.press("nextButton"));
  g.seconds(0.25);
  g.world().ShowAdWithTimerVoid();
  // Longer than the one-second delay of the timed variant, so a late call would be caught. The
  // check then reads the whole log from the start of the scene, not just the latest calls.
  g.seconds(1.5);
  EXPECT_EQ(g.calls(), Calls{});
}

// The first case calls at level age 0, right after the load was requested, and still expects a
// show: what counts is whether the ad is there when the second is over.
TEST(AdPlacement, TheTimedVariantShowsOneSecondLaterOnlyWhenLoaded) {
  const struct {
    const char* name;
    bool fill;
    double levelAge;  // how long the level ran before the call
    Calls after;
  } cases[] = {
      {"loaded by then", true, 0, {"admob.interstitial.show"}},
      {"no fill", false, 2, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Game g(on(Platform::Android, c.fill), "Staza1", 2);
    g.seconds(c.levelAge);
    // Discards the create and load calls of the level start.
    g.fresh();
    g.world().ShowAdWithTimerVoid();
    g.seconds(0.95);
    EXPECT_EQ(g.fresh(), Calls{}) << "not before a second";
    // The two waits add up to 1.05 s, so the show must fall between 0.95 s and 1.05 s after the
    // call.
    g.seconds(0.1);
    EXPECT_EQ(g.fresh(), c.after);
  }
}

TEST(AdPlacement, TheBannerHiddenByPlayStaysHiddenAndTheNextMenuRequestsANewOne) {
  Game g(on(Platform::Android));
  ASSERT_TRUE(g.press("newGame"));
  g.seconds(0.5);
  ASSERT_EQ(g.scene().name(), "Staza1");
  g.fresh();
  ASSERT_TRUE(g.press("pauseButton"));
  ASSERT_TRUE(g.press("backButton"));
  ASSERT_EQ(g.scene().name(), "Menu");
  // The whole menu list appears again, with a new banner created and loaded and max initialised
  // once more. An exact match also means that going back shows no interstitial.
  EXPECT_EQ(g.fresh(), kAndroidMenu);
}

}  // namespace
