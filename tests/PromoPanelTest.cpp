// The menu's cross-promotion panels against a loopback HTTPS server: what
// they fetch, what they show, and what a tap hands to the platform.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ads/LoadCustomAd.h"
#include "ads/loadPicture.h"
#include "platform/Ui.h"
#include "tests/support/GameFixture.h"
#include "tests/support/HttpsTestServer.h"
#include "tests/support/TestImages.h"

namespace {

using engine::GameObject;
using engine::Platform;
using testsupport::CannedResponse;
using testsupport::GameWorld;
using testsupport::HttpsTestServer;
using testsupport::TestAuthority;
using Clock = std::chrono::steady_clock;

// Doubles as the first game in kGames and as the own store link in setup(), so an entry carrying
// it is one the panels must pass over.
const std::string kOwn = "market://details?id=org.example.luckystick";
// Width and height differ on purpose for the checks: a sprite with its sides swapped would fail
// the 6 by 4 comparison.
const std::string kPicture = testsupport::solidPng(6, 4);

// A weighted list: games 1..5 with these links and weights; game N's picture is /picN.png.
std::string weightedList(const std::vector<std::string>& links, const std::vector<int>& weights,
                         const std::string& server) {
  // Links take the odd markers and pictures the even ones, the first link having no number at all.
  // Game 2 therefore reads POCETAK3!!!link KRAJ3!!! and then POCETAK4!!!picture KRAJ4!!!, without
  // the spaces. Both arguments must hold at least five entries, because the loop indexes them
  // unchecked.
  const char* linkMarkers[] = {"", "3", "5", "7", "9"};
  const char* pictureMarkers[] = {"2", "4", "6", "8", "10"};
  std::string text = "promo list\n";
  for (size_t i = 0; i < 5; ++i) {
    const std::string n = std::to_string(i + 1);
    text += std::string("POCETAK") + linkMarkers[i] + "!!!" + links[i] + "KRAJ" + linkMarkers[i] + "!!!\n";
    text += std::string("POCETAK") + pictureMarkers[i] + "!!!" + server + "/pic" + n + ".png" + "KRAJ" +
            pictureMarkers[i] + "!!!\n";
    // The single spaces around the weight matter: one test searches for the exact text "START2!!!
    // 100 " to replace it.
    text += "START" + n + "!!! " + std::to_string(weights[i]) + " END" + n + "!!!\n";
  }
  return text;
}

// Two link and picture pairs run together with no line breaks, under the markers none, 2, 3 and 4.
// The first link goes with simple1.png, the second with simple2.png.
std::string simpleList(const std::string& link1, const std::string& link2, const std::string& server) {
  return "POCETAK!!!" + link1 + "KRAJ!!!POCETAK2!!!" + server + "/simple1.pngKRAJ2!!!POCETAK3!!!" + link2 +
         "KRAJ3!!!POCETAK4!!!" + server + "/simple2.pngKRAJ4!!!";
}

// Game N sits at index N - 1, so a weight in the second place selects kGames[1] and /pic2.png.
const std::vector<std::string> kGames = {kOwn, "https://example.org/game2", "https://example.org/game3",
                                         "https://example.org/game4", "https://example.org/game5"};

// Serves the pictures up front and leaves the lists to each test, which must serve them before it
// builds its GameWorld from setup(), as the menu starts fetching from there.
class PromoPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    // Exempts the loopback host from a proxy set in the environment. The value is set for the
    // whole process and replaces an existing one.
    setenv("no_proxy", "127.0.0.1,localhost", 1);
    // Every game's picture is available, so the request counts show which one the panel chose, not
    // which one happened to exist.
    for (int n = 1; n <= 5; ++n) server_.serve("/pic" + std::to_string(n) + ".png", {200, kPicture});
    server_.serve("/simple1.png", {200, kPicture});
    server_.serve("/simple2.png", {200, kPicture});
  }

  testsupport::WorldSetup setup(Platform platform = Platform::Android) const {
    testsupport::WorldSetup s;
    s.platform = platform;
    // Each pair is the Android address first, then the iOS one.
    s.ads.promo.weightedList = {server_.url("/weighted.txt"), server_.url("/weighted-ios.txt")};
    s.ads.promo.simpleList = {server_.url("/simple.txt"), server_.url("/simple-ios.txt")};
    s.ads.promo.ownStoreLink = {kOwn, kOwn};
    s.web.caFile = authority_.caFile();
    // Short limits keep the hanging-server test brief; its waiting time must stay longer than this
    // second.
    s.web.timeoutSeconds = 1;
    s.web.connectTimeoutSeconds = 1;
    return s;
  }
  std::string base() const { return server_.url(""); }

  // Frames at the game's pace on the wall clock until `done` holds.
  template <class Done>
  static bool within(GameWorld& g, double seconds, Done done) {
    // The deadline is wall time because the answers come over a real socket, while g.frame()
    // advances the game without waiting for them.
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
      // Checked before the frame, so a condition that already holds costs no frame.
      if (done()) return true;
      g.frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // One last look catches a condition that came true during the final frame or sleep.
    return done();
  }
  // Runs until the server has seen `paths`, then a little longer for the answers to land.
  void settle(GameWorld& g, const std::vector<std::string>& paths) {
    within(g, 3, [&] {
      for (const auto& p : paths)
        if (server_.requestsFor(p).empty()) return false;
      return true;
    });
    // The condition never holds, so this runs the full 0.15 seconds. A request seen by the server
    // has not yet been answered, let alone handled by the game.
    within(g, 0.15, [] { return false; });
  }

  // False for a missing object as well as for one that is inactive itself or through a parent.
  static bool shown(GameWorld& g, const char* target) {
    GameObject* o = g.scene().findAny(target);
    return o && o->activeInHierarchy();
  }
  template <class Panel>
  static Panel& panel(GameWorld& g, const std::string& target) {
    // The script sits on its own object, named after the picture object plus "Panel". Nothing is
    // checked for null, so the target must exist in the scene.
    return *g.scene().findAny(target + "Panel")->get<Panel>();
  }
  static const std::vector<std::string>& opened(GameWorld& g) { return g.engine().links().opened(); }

  // Must stay declared before server_, whose initialiser uses it; members are built in declaration
  // order.
  TestAuthority authority_;
  HttpsTestServer server_{authority_};
};

// All the weight lies on game 1, which is this game, so the choice moves on to game 2. The simple
// list likewise has its own link first and falls through to the second pair.
TEST_F(PromoPanel, BothPanelsSkipThisGameShowThePictureAndOpenTheRightPage) {
  server_.serve("/weighted.txt", {200, weightedList(kGames, {100, 0, 0, 0, 0}, base())});
  server_.serve("/simple.txt", {200, simpleList(kOwn, "itms-apps://itunes.apple.com/app/id42", base())});
  GameWorld g(1, {}, 1, "Menu", setup());
  EXPECT_FALSE(shown(g, "promoWeighted"));
  ASSERT_TRUE(within(g, 3, [&] { return shown(g, "promoWeighted") && shown(g, "promoSimple"); }));

  auto& weighted = panel<game::LoadCustomAd>(g, "promoWeighted");
  EXPECT_TRUE(weighted.loadedImg);
  EXPECT_EQ(weighted.pressUrl, kGames[1]);
  // Passing over the own game leaves its parsed weight as it was.
  EXPECT_EQ(weighted.img1Num, 100);
  // Holds the fifth game's link, not the address of its picture.
  EXPECT_EQ(weighted.urlPic5, kGames[4]);
  EXPECT_EQ(server_.requestsFor("/pic1.png").size(), 0u);
  EXPECT_EQ(server_.requestsFor("/pic2.png").size(), 1u);
  GameObject& picture = *g.scene().find("promoWeighted");
  const auto* image = picture.get<engine::Image>();
  ASSERT_TRUE(image->sprite);
  EXPECT_TRUE(image->enabled);
  EXPECT_EQ(image->sprite->width, 6);
  EXPECT_EQ(image->sprite->height, 4);
  EXPECT_EQ(image->sprite->pivot, (engine::Vec2{0, 0}));
  for (const char* part : {"promoWeightedBg", "promoWeightedFrame", "promoWeightedAdLabel"})
    EXPECT_TRUE(shown(g, part)) << part;
  EXPECT_TRUE(g.scene().find("promoWeightedText")->get<engine::Text>()->enabled);
  EXPECT_TRUE(g.scene().find("promoWeightedText2")->get<engine::Text>()->enabled);
  EXPECT_EQ(server_.requestsFor("/simple2.png").size(), 1u);
  EXPECT_EQ(server_.requestsFor("/simple1.png").size(), 0u);

  // Showing a panel opens nothing; the list fills only with the presses below, in their order.
  EXPECT_TRUE(opened(g).empty());
  ASSERT_TRUE(g.press("promoWeighted"));
  ASSERT_TRUE(g.press("promoSimple"));
  EXPECT_EQ(opened(g), (std::vector<std::string>{kGames[1], "itms-apps://itunes.apple.com/app/id42"}));
}

TEST_F(PromoPanel, OnlyTheWeightedListRequestCarriesTheBrowserUserAgent) {
  server_.serve("/weighted.txt", {200, weightedList(kGames, {0, 100, 0, 0, 0}, base())});
  server_.serve("/simple.txt", {200, simpleList("https://a", "https://b", base())});
  GameWorld g(1, {}, 1, "Menu", setup());
  ASSERT_TRUE(within(g, 3, [&] { return shown(g, "promoWeighted") && shown(g, "promoSimple"); }));
  const auto requests = server_.requests();
  // Two lists and one picture for each panel.
  ASSERT_EQ(requests.size(), 4u);
  for (const auto& r : requests) {
    EXPECT_EQ(r.method, "GET") << r.target;
    const bool weightedList = r.target == "/weighted.txt";
    // Both sides are booleans, so this demands the browser agent on the weighted list and rejects
    // it on the other three. The at() call also fails a request that has no such header.
    EXPECT_EQ(r.headers.at("user-agent") == game::LoadCustomAd::kUserAgent, weightedList) << r.target;
  }
}

TEST_F(PromoPanel, OnIosThePanelsFetchTheIosLists) {
  // Only the iOS addresses have lists here, and the weight on game 3 makes kGames[2] the expected
  // link.
  server_.serve("/weighted-ios.txt", {200, weightedList(kGames, {0, 0, 100, 0, 0}, base())});
  server_.serve("/simple-ios.txt", {200, simpleList("https://a", "https://b", base())});
  GameWorld g(1, {}, 1, "Menu", setup(Platform::IPhone));
  ASSERT_TRUE(within(g, 3, [&] { return shown(g, "promoWeighted") && shown(g, "promoSimple"); }));
  EXPECT_TRUE(server_.requestsFor("/weighted.txt").empty());
  EXPECT_TRUE(server_.requestsFor("/simple.txt").empty());
  EXPECT_EQ(panel<game::LoadCustomAd>(g, "promoWeighted").pressUrl, kGames[2]);
}

TEST_F(PromoPanel, AnythingWrongLeavesTheWeightedPanelHidden) {
  const std::string good = weightedList(kGames, {0, 100, 0, 0, 0}, base());
  // The valid list comes first and only spaces follow, so the size is the sole reason to refuse
  // it: 70 KiB of padding against a 64 KiB limit.
  const std::string bigList = good + std::string(70 * 1024, ' ');
  std::string notANumber = good;
  // Old and new text are both 14 characters, so the rest of the list stays intact. A parser that
  // accepts exponents would read 1e2 as 100 and show the panel.
  notANumber.replace(notANumber.find("START2!!! 100 "), 14, "START2!!! 1e2 ");
  const struct {
    const char* name;
    CannedResponse list;
    std::vector<std::string> settledAfter;
    CannedResponse picture;
  } cases[] = {
      {"all weights zero", {200, weightedList(kGames, {0, 0, 0, 0, 0}, base())}, {"/weighted.txt"}, {200, kPicture}},
      {"the list is missing", {404, "not here"}, {"/weighted.txt"}, {200, kPicture}},
      {"a list over 64 KiB", CannedResponse(200, bigList).withoutLength(), {"/weighted.txt"}, {200, kPicture}},
      {"a weight that is not a number", {200, notANumber}, {"/weighted.txt"}, {200, kPicture}},
      {"the picture is missing", {200, good}, {"/pic2.png"}, {404, ""}},
      {"the picture is a web page", {200, good}, {"/pic2.png"}, {200, "<html><body>no</body></html>"}},
      {"the picture is too wide", {200, good}, {"/pic2.png"}, {200, testsupport::solidPng(2049, 1)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server_.serve("/weighted.txt", c.list);
    server_.serve("/pic2.png", c.picture);
    GameWorld g(1, {}, 1, "Menu", setup());
    settle(g, c.settledAfter);
    EXPECT_FALSE(shown(g, "promoWeighted"));
    EXPECT_FALSE(shown(g, "promoWeightedBg"));
    EXPECT_FALSE(panel<game::LoadCustomAd>(g, "promoWeighted").loadedImg);
    // Calls the handler directly, since a hidden panel cannot be pressed; the handler itself must
    // refuse when no picture has loaded.
    g.scene().findAny("promoWeightedPanel")->get<game::LoadCustomAd>()->onPictureUrlClick();
    EXPECT_TRUE(opened(g).empty());
  }
}

TEST_F(PromoPanel, AServerThatNeverAnswersHoldsUpNothing) {
  testsupport::SilentServer silent;
  testsupport::WorldSetup s = setup();
  // Replacing the Android address is enough because setup() defaults to that platform.
  s.ads.promo.weightedList.android = silent.url("/weighted.txt");
  s.ads.promo.simpleList.android = silent.url("/simple.txt");
  GameWorld g(1, {}, 1, "Menu", s);
  const auto start = Clock::now();
  g.seconds(1);  // sixty frames while both requests hang
  // Sixty frames must take under half a second of wall time. A single frame waiting out a
  // one-second request limit would break this.
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 0.5);
  within(g, 1.5, [] { return false; });  // past the time limit
  EXPECT_FALSE(shown(g, "promoWeighted"));
  EXPECT_FALSE(shown(g, "promoSimple"));
  // Starting a game proves that the menu still responds after both requests have failed.
  ASSERT_TRUE(g.press("newGame"));
  g.seconds(0.2);
  EXPECT_EQ(g.scene().name(), "Staza1");
}

// Pictures that would stall an image decoder: a PNG cut inside a chunk, as a
// connection dropped mid-picture leaves it, and a JPEG of endless empty
// scans within every size cap. Both are refused before any decoder sees them.
TEST_F(PromoPanel, APictureThatWouldStallTheDecoderLeavesThePanelHiddenAndTheMenuRunning) {
  // The weight on game 2 leads to the cut PNG, and the simple list's first link is not the own
  // one, so that panel goes for the JPEG.
  server_.serve("/weighted.txt", {200, weightedList(kGames, {0, 100, 0, 0, 0}, base())});
  server_.serve("/pic2.png", CannedResponse(200, testsupport::cutPng()).withoutLength());
  server_.serve("/simple.txt", {200, simpleList("https://example.org/other", kOwn, base())});
  server_.serve("/simple1.png", {200, testsupport::emptyScansJpeg(174736)});
  ::testing::internal::CaptureStderr();
  {
    // The inner block destroys the world before the captured output is read, so messages from its
    // shutdown are included.
    GameWorld g(1, {}, 1, "Menu", setup());
    settle(g, {"/pic2.png", "/simple1.png"});
    g.seconds(1);  // sixty more frames with both pictures in
    EXPECT_FALSE(shown(g, "promoWeighted"));
    EXPECT_FALSE(shown(g, "promoSimple"));
    EXPECT_FALSE(panel<game::LoadCustomAd>(g, "promoWeighted").loadedImg);
    ASSERT_TRUE(g.press("newGame"));
    g.seconds(0.2);
    EXPECT_EQ(g.scene().name(), "Staza1");
  }
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.find("libpng"), std::string::npos) << err.substr(0, 2000);
  // A complaint repeated in each frame would far exceed two lines, even if it did not mention
  // libpng.
  EXPECT_LE(std::count(err.begin(), err.end(), '\n'), 2) << err.substr(0, 2000);
}

TEST_F(PromoPanel, ALinkThatIsNoStorePageIsNeverOpened) {
  std::vector<std::string> links = kGames;
  links[1] = "javascript:alert(1)";
  server_.serve("/weighted.txt", {200, weightedList(links, {0, 100, 0, 0, 0}, base())});
  server_.serve("/simple.txt", {200, simpleList("file:///etc/passwd", "https://b", base())});
  GameWorld g(1, {}, 1, "Menu", setup());
  // Both panels do appear: the link is judged when pressed, not when the list is read.
  ASSERT_TRUE(within(g, 3, [&] { return shown(g, "promoWeighted") && shown(g, "promoSimple"); }));
  // The press has to succeed, otherwise the empty list of opened links would only show that no tap
  // arrived.
  ASSERT_TRUE(g.press("promoWeighted"));
  ASSERT_TRUE(g.press("promoSimple"));
  EXPECT_TRUE(opened(g).empty());
}

TEST_F(PromoPanel, AHiddenPanelTakesNoTapAndEmptyAddressesFetchNothing) {
  server_.serve("/weighted.txt", {200, weightedList(kGames, {0, 100, 0, 0, 0}, base())});
  testsupport::WorldSetup s = setup();
  s.ads.promo = {};
  GameWorld g(1, {}, 1, "Menu", s);
  GameObject& target = *g.scene().findAny("promoWeighted");
  // A raw tap at the spot where the picture would be, as press() refuses a hidden target and would
  // not exercise this path.
  g.tapScreen(engine::uiRect(target, g.engine().screenSize()).center());
  // Leaves time for a stray request to reach the server before the check that there were none.
  within(g, 0.3, [] { return false; });
  EXPECT_TRUE(server_.requests().empty());
  EXPECT_FALSE(shown(g, "promoWeighted"));
  EXPECT_FALSE(g.press("promoWeighted"));
  EXPECT_TRUE(opened(g).empty());
}

}  // namespace
