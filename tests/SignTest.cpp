// Writing on a sign: placing one opens the keyboard, closing it shows the text.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/Keyboard.h"
#include "platform/Render.h"
#include "support/GameFixture.h"
#include "tests/support/Program.h"
#include "world/Catalogue.h"
#include "world/LevelLayouts.h"
#include "world/sign.h"

using engine::GameObject;
using engine::KeyboardStatus;
using engine::Vec2;
using testsupport::GameWorld;

namespace {

// Level 1 with signs in the bag; the player stands at column 0, and the top
// soil row (tagged "block") carries what is put in row 1.
struct SignBench {
  GameWorld g{1};
  SignBench() {
    g.frames(40);
    auto& inv = g.player()->inventory;
    inv.itemName[0] = "sign";
    inv.itemValue[0] = 3;
    inv.itemIndex[0] = game::kinds::sign;
  }
  GameObject* placeAt(int column) {
    const Vec2 at{game::cellCoord(column), game::cellCoord(1)};
    g.tapWorld(at);
    return g.at("sign(Clone)", at);
  }
  static game::sign& of(GameObject* s) { return *s->get<game::sign>(); }
  static std::string shown(GameObject* s) { return s->child(0)->get<engine::TextMesh>()->text; }
};

}  // namespace

TEST(Sign, PlacingOneOpensASingleLineKeyboardOfTwentyCharacters) {
  SignBench b;
  GameObject* s = b.placeAt(1);
  ASSERT_NE(s, nullptr);
  const engine::KeyboardHandle key = SignBench::of(s).key;
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(b.g.engine().keyboard().active(), key);
  const engine::KeyboardOptions& o = key->options();
  EXPECT_EQ(o.type, 0);
  EXPECT_FALSE(o.autocorrection);
  EXPECT_FALSE(o.multiline);
  EXPECT_FALSE(o.secure);
  EXPECT_FALSE(o.alert);
  EXPECT_EQ(o.placeholder, "");
  EXPECT_EQ(o.characterLimit, 20);
  EXPECT_EQ(key->text(), "");  // every sign opens with the empty text
  EXPECT_EQ(b.g.player()->inventory.itemValue[0], 2);
}

TEST(Sign, TheTypedTextShowsOnceTheKeyboardClosesHoweverItCloses) {
  for (KeyboardStatus how : {KeyboardStatus::Done, KeyboardStatus::Canceled, KeyboardStatus::LostFocus}) {
    SCOPED_TRACE(int(how));
    SignBench b;
    GameObject* s = b.placeAt(1);
    ASSERT_NE(s, nullptr);
    engine::KeyboardHandle key = SignBench::of(s).key;
    key->type("HELLO\nTHERE, STICK FRIEND");
    b.g.frames(3);
    EXPECT_EQ(SignBench::shown(s), "");  // nothing shows while typing
    key->finish(how);
    b.g.frame();
    EXPECT_EQ(SignBench::shown(s), "HELLOTHERE, STICK FR");  // one line, twenty characters
    EXPECT_EQ(SignBench::of(s).key, nullptr);
    EXPECT_FALSE(key->isOpen());
    EXPECT_EQ(SignBench::of(s).text, "");  // the typed text lives on the sign only
  }
}

// The box over the level takes every tap while it is up, so the second
// keyboard comes from elsewhere (another screen asking for one).
TEST(Sign, ASecondKeyboardTakesTheFocusAndTheSignKeepsWhatWasTyped) {
  SignBench b;
  GameObject* first = b.placeAt(1);
  ASSERT_NE(first, nullptr);
  SignBench::of(first).key->type("LEFT");
  const engine::KeyboardHandle second = b.g.engine().keyboard().open("", {});
  b.g.frame();
  EXPECT_EQ(SignBench::shown(first), "LEFT");
  EXPECT_EQ(SignBench::of(first).key, nullptr);
  EXPECT_EQ(b.g.engine().keyboard().active(), second);
}

// Taps cannot break it while its box is up; an explosion can.
TEST(Sign, BrokenWhileTypingItsKeyboardStaysUntilClosed) {
  SignBench b;
  GameObject* s = b.placeAt(1);
  ASSERT_NE(s, nullptr);
  engine::KeyboardHandle key = SignBench::of(s).key;
  b.g.scene().destroy(*s);
  b.g.frame();
  EXPECT_EQ(b.g.count("sign(Clone)"), 0);
  EXPECT_EQ(b.g.engine().keyboard().active(), key);
  EXPECT_TRUE(b.g.scene().findAny("signBox")->activeSelf());  // still a way out
  key->type("GONE");
  key->finish(KeyboardStatus::Done);
  b.g.frames(2);
  EXPECT_TRUE(key->isOpen());  // nobody is left to close it or use its text
  EXPECT_FALSE(b.g.scene().findAny("signBox")->activeSelf());
}

TEST(Sign, NeedsABlockBelow) {
  SignBench b;
  const Vec2 air{game::cellCoord(1), game::cellCoord(2)};  // over an empty cell
  b.g.tapWorld(air);
  EXPECT_EQ(b.g.count("sign(Clone)"), 0);
  EXPECT_EQ(b.g.engine().keyboard().active(), nullptr);
  EXPECT_EQ(b.g.player()->inventory.itemValue[0], 3);
}

namespace {
bool boxShown(GameWorld& g) { return g.scene().findAny("signBox")->activeInHierarchy(); }
}  // namespace

// The box's own ways out, each by a tap where a player would tap.
TEST(SignBox, OkCancelAndATapOutsideCloseItAndTheTextStays) {
  struct Way {
    const char* what;
    std::function<void(GameWorld&)> tap;
    KeyboardStatus closed;
  };
  const Way ways[] = {
      {"OK", [](GameWorld& g) { ASSERT_TRUE(g.press("signOk")); }, KeyboardStatus::Done},
      {"Cancel", [](GameWorld& g) { ASSERT_TRUE(g.press("signCancel")); }, KeyboardStatus::Canceled},
      {"outside",
       [](GameWorld& g) {
         g.tapScreen({20, g.engine().screenSize().y - 20});
       },
       KeyboardStatus::Canceled},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    SignBench b;
    GameObject* s = b.placeAt(1);
    ASSERT_NE(s, nullptr);
    const engine::KeyboardHandle key = SignBench::of(s).key;
    b.g.frame();
    ASSERT_TRUE(boxShown(b.g));
    key->type("HI");
    b.g.frame();
    EXPECT_EQ(b.g.scene().findAny("signText")->get<engine::Text>()->text, "HI_");
    const int inBag = b.g.player()->inventory.itemValue[0];
    way.tap(b.g);
    EXPECT_EQ(key->status(), way.closed);
    b.g.frame();
    EXPECT_EQ(SignBench::shown(s), "HI");
    EXPECT_FALSE(boxShown(b.g));
    EXPECT_EQ(b.g.player()->inventory.itemValue[0], inBag);  // the tap placed nothing
    EXPECT_EQ(b.g.count("sign(Clone)"), 1);
  }
}

TEST(SignBox, ATapOnTheBoxItselfKeepsItUp) {
  SignBench b;
  ASSERT_NE(b.placeAt(1), nullptr);
  b.g.frame();
  ASSERT_TRUE(b.g.press("signText"));
  b.g.frame();
  EXPECT_TRUE(boxShown(b.g));
  EXPECT_NE(b.g.engine().keyboard().active(), nullptr);
}

// Under the pause panel the box is gone and takes no keys; back in play it
// is up again with what was typed.
TEST(SignBox, HiddenUnderThePausePanelAndBackAfterIt) {
  SignBench b;
  GameObject* s = b.placeAt(1);
  ASSERT_NE(s, nullptr);
  const engine::KeyboardHandle key = SignBench::of(s).key;
  key->type("AB");
  b.g.frame();
  b.g.world().pauseUI.get()->setActive(true);  // as the window losing focus pauses
  b.g.engine().setTimeScale(0);
  b.g.frame();
  EXPECT_FALSE(boxShown(b.g));
  EXPECT_EQ(b.g.engine().keyboard().active(), nullptr);
  EXPECT_EQ(key->status(), KeyboardStatus::Visible);
  ASSERT_TRUE(b.g.press("PauseUI"));
  b.g.frames(2);
  EXPECT_FALSE(b.g.world().pauseUI.get()->activeSelf());
  EXPECT_TRUE(boxShown(b.g));
  EXPECT_EQ(b.g.engine().keyboard().active(), key);
  EXPECT_EQ(key->text(), "AB");
}

TEST(SignBox, ALevelLeftWithTheBoxUpTakesTheKeyboardAway) {
  SignBench b;
  GameObject* s = b.placeAt(1);
  ASSERT_NE(s, nullptr);
  const engine::KeyboardHandle key = SignBench::of(s).key;
  b.g.engine().loadSceneNow("Menu");
  EXPECT_EQ(key->status(), KeyboardStatus::LostFocus);
  EXPECT_EQ(b.g.engine().keyboard().active(), nullptr);
}

// The names a script presses, through the game program itself.
TEST(SignBox, AScriptPressesOkAndCancel) {
  for (const char* name : {"signOk", "signCancel"}) {
    SCOPED_TRACE(name);
    testsupport::Program p;
    const std::string script = p.write("s.txt", std::string("t=0.5 give 24 2\n"
                                                            "t=0.6 tapworld 1.6 1.6\n"
                                                            "t=0.8 dump\n"
                                                            "t=1.0 press ") +
                                                    name + "\nt=1.2 dump\n");
    const auto run = p.run({"--headless", "--level", "1", "--seed", "1", "--store", p.path("store.sqlite"), "--script",
                            script, "--dump", "-", "--frames", "80"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("{\"ui\":\"signBox\",\"active\":true"), std::string::npos) << run.out;
    const size_t second = run.out.find("\"state\"");
    ASSERT_NE(second, std::string::npos);
    EXPECT_NE(run.out.find("{\"ui\":\"signBox\",\"active\":false", second), std::string::npos);
    EXPECT_NE(run.out.find("\"name\":\"sign(Clone)\""), std::string::npos);
  }
}
