// Writing on a sign: placing one opens the keyboard, closing it shows the text.
#include <gtest/gtest.h>

#include <string>

#include "platform/Keyboard.h"
#include "platform/Render.h"
#include "support/GameFixture.h"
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

TEST(Sign, ASecondSignTakesTheKeyboardAndTheFirstKeepsWhatWasTyped) {
  SignBench b;
  GameObject* first = b.placeAt(1);
  ASSERT_NE(first, nullptr);
  SignBench::of(first).key->type("LEFT");
  GameObject* second = b.placeAt(-1);
  ASSERT_NE(second, nullptr);
  b.g.frame();
  EXPECT_EQ(SignBench::shown(first), "LEFT");
  EXPECT_EQ(SignBench::of(first).key, nullptr);
  ASSERT_NE(SignBench::of(second).key, nullptr);
  EXPECT_EQ(b.g.engine().keyboard().active(), SignBench::of(second).key);
}

TEST(Sign, BrokenWhileTypingItsKeyboardStaysUntilClosed) {
  SignBench b;
  GameObject* s = b.placeAt(1);
  ASSERT_NE(s, nullptr);
  engine::KeyboardHandle key = SignBench::of(s).key;
  b.g.tapWorld({game::cellCoord(1), game::cellCoord(1)});
  EXPECT_EQ(b.g.count("sign(Clone)"), 0);
  EXPECT_EQ(b.g.count("signItem(Clone)"), 1);
  EXPECT_EQ(b.g.engine().keyboard().active(), key);
  key->type("GONE");
  key->finish(KeyboardStatus::Done);
  b.g.frames(2);
  EXPECT_TRUE(key->isOpen());  // nobody is left to close it or use its text
}

TEST(Sign, NeedsABlockBelow) {
  SignBench b;
  const Vec2 air{game::cellCoord(1), game::cellCoord(2)};  // over an empty cell
  b.g.tapWorld(air);
  EXPECT_EQ(b.g.count("sign(Clone)"), 0);
  EXPECT_EQ(b.g.engine().keyboard().active(), nullptr);
  EXPECT_EQ(b.g.player()->inventory.itemValue[0], 3);
}
