// The player's contact rules: what a touched item gives, doors and cactus.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/Physics.h"
#include "platform/Render.h"
#include "support/GameFixture.h"
#include "world/Catalogue.h"
#include "world/LevelLayouts.h"

using engine::GameObject;
using engine::Vec3;
using testsupport::GameWorld;
using testsupport::kNoLevel;
namespace kinds = game::kinds;

namespace {

constexpr int kPickUpClip = 12, kDoorClip = 5;

// The player standing on a stone floor from column -10 to 10.
struct Floor {
  // Lays 21 stones in row 0, then runs 40 frames so that the player has come down onto them before
  // a test reads at() or places anything relative to it.
  Floor() : g(kNoLevel) {
    for (int col = -10; col <= 10; ++col) g.world().createBlock(kinds::stone, {game::cellCoord(col), 0, 0});
    g.frames(40);
  }
  game::stick& st() { return *g.player(); }
  Vec3 at() { return st().gameObject().position(); }
  GameWorld g;
};

// The index is written out because the numbering has gaps: "grana" follows "craftingTable" in the
// list, yet its index is 13, not 11.
struct PickUp {
  const char* name;
  int index;
};

// Every kind a touch picks up, with the index the inventory gets for it.
const std::vector<PickUp> kPickUps{
    {"grass", 0},        {"chest", 1},       {"leaves", 2},     {"wood", 3},         {"apple", 4},
    {"appleGolden", 5},  {"stone", 6},       {"lava", 7},       {"water", 8},        {"torch", 9},
    {"craftingTable", 10}, {"grana", 13},    {"sand", 14},      {"egg", 15},         {"wood2", 16},
    {"door", 17},        {"carrot", 18},     {"psenica", 19},   {"bread", 20},       {"merdevine", 21},
    {"stepenice", 22},   {"bookshelf", 23},  {"sign", 24},      {"chickenEat", 26},  {"diamondBlock", 28},
    {"stoneSword", 29},  {"goldBlock", 30},  {"brick", 31},     {"spawner", 32},     {"seno", 33},
    {"kaktus", 35},      {"vunaPlava", 37},  {"vunaCrvena", 38}, {"cake", 39},       {"pumpkin", 42},
    {"musicBlock", 43},  {"pigEat", 45},     {"ice", 47},       {"glass", 48},       {"wood3", 49},
    {"gold", 50},        {"diamond", 51},    {"bedrock", 52},   {"stone2", 53},      {"redstone", 54},
    {"melon", 56},       {"snow", 57},       {"stoneBlock", 58}, {"vunaZuta", 59},   {"vunaCyan", 60},
};

}  // namespace

TEST(PlayerContacts, EachOfTheFiftyItemsIsPickedUpUnderItsOwnNameAndIndex) {
  ASSERT_EQ(kPickUps.size(), 50u);
  // Twenty kinds fill twenty of the 21 slots; a fresh player takes the next twenty.
  for (size_t first = 0; first < kPickUps.size(); first += 20) {
    // A new world for each batch empties the inventory again. With 50 kinds the batches start at
    // 0, 20 and 40, and the last holds ten.
    Floor f;
    for (size_t i = first; i < std::min(first + 20, kPickUps.size()); ++i) {
      const PickUp& p = kPickUps[i];
      SCOPED_TRACE(p.name);
      const int soundsBefore = f.g.plays(kPickUpClip);
      // The item appears 0.6 above the player's position, close enough for the touch to happen
      // within the six frames that follow.
      ASSERT_NE(f.g.world().createItem(p.index, f.at() + Vec3{0, 0.6f, 0}), nullptr);
      f.g.frames(6);
      // Slots fill in order from 0 in each fresh inventory, so list entry 23, in the batch
      // starting at 20, belongs in slot 3.
      const size_t slot = i - first;
      EXPECT_EQ(f.st().inventory.itemName[slot], std::optional<std::string>(p.name));
      EXPECT_EQ(f.st().inventory.itemValue[slot], 1);
      EXPECT_EQ(f.st().inventory.itemIndex[slot], p.index);
      EXPECT_EQ(f.g.count(std::string(p.name) + "Item(Clone)"), 0) << "the picked-up item leaves the world";
      EXPECT_EQ(f.g.plays(kPickUpClip), soundsBefore + 1);
    }
  }
}

TEST(PlayerContacts, AnItemOfAnUnknownKindIsNotPickedUp) {
  Floor f;
  // Three ways to miss: a kind that is not an item, no kind at all, and a known kind without the
  // "(Clone)" ending.
  for (const char* name : {"zombiItem(Clone)", "Item(Clone)", "woodItem"}) {
    SCOPED_TRACE(name);
    GameObject& o = f.g.scene().create(name);
    // Built by hand, since createItem takes an index and could not produce these names. The body
    // and collider make it touchable, so the name is what must rule it out.
    o.setLocalPosition(f.at() + Vec3{0, 0.6f, 0});
    o.add<engine::Rigidbody>().mass = 0.5f;
    o.add<engine::Collider>(engine::Collider::box({0.6f, 0.6f}));
    f.g.frames(6);
    EXPECT_TRUE(o.alive());
    EXPECT_FALSE(f.st().inventory.itemName[0].has_value());
    // Removed before the next name is tried, so that each object meets the player alone.
    f.g.scene().destroy(o);
    f.g.frames(1);
  }
}

TEST(PlayerContacts, BumpingADoorOpensItOnceAndOnlyLeavingItsAreaClosesIt) {
  const float kDoorX = game::cellCoord(2), kHalfCell = 0.8f;
  struct Case {
    const char* what;
    float startX;
  };
  // At full speed the player sinks deeper into the door before it opens.
  for (const Case& c : {Case{"from beside it", kDoorX - 2.2f}, Case{"at full speed", kDoorX - 8}}) {
    SCOPED_TRACE(c.what);
    Floor f;
    game::display& d = f.g.world();
    ASSERT_GE(d.doorSprite.size(), 2u);
    engine::ObjectRef door = d.createBlock(kinds::door, {kDoorX, game::cellCoord(1), 0})->ref();
    auto* picture = door.get()->get<engine::SpriteRenderer>();
    auto* box = door.get()->get<engine::Collider>();
    ASSERT_TRUE(picture && box);
    GameObject& body = f.st().gameObject();
    // Only x changes; keeping y leaves the player at standing height. The frames after it run
    // without the stick, to show that the door is still shut before the bump.
    body.setPosition({c.startX, body.position().y, 0});
    f.g.frames(5);
    ASSERT_EQ(door.get()->tag(), game::kTagBlock);
    const int soundsBefore = f.g.plays(kDoorClip);

    f.g.joy(1, 0);
    // The tag tells the door's state: Block while shut, Untagged while open. The wait gives up
    // after 90 frames.
    ASSERT_TRUE(f.g.runUntil([&] { return door.get()->tag() == game::kTagUntagged; }, 90)) << "a bump opens it";
    f.g.frames(3);
    EXPECT_EQ(door.get()->tag(), game::kTagUntagged) << "it stays open while the player is in it";
    EXPECT_TRUE(box->isTrigger());
    EXPECT_EQ(picture->sprite, d.doorSprite[1]);
    // Exactly one more sound after the extra frames shows that continued overlap does not open the
    // door again.
    EXPECT_EQ(f.g.plays(kDoorClip), soundsBefore + 1);

    // The stick is still held to the right, so the player walks on through the open door and out
    // the far side.
    ASSERT_TRUE(f.g.runUntil([&] { return door.get()->tag() == game::kTagBlock; }, 90)) << "leaving closes it";
    // Compares the player's trailing edge, 0.35 behind its centre, with the door's far edge, half
    // a cell beyond the door's centre. Closing any earlier would make the door solid around the
    // player.
    EXPECT_GE(f.at().x - 0.35f, kDoorX + kHalfCell) << "the whole player is past it";
    EXPECT_FALSE(box->isTrigger());
    EXPECT_EQ(picture->sprite, d.doorSprite[0]);
    EXPECT_EQ(f.g.plays(kDoorClip), soundsBefore + 2);
  }
}

// Standing across the seam of two blocks: taking either away leaves the
// player on the ground; taking the second away too takes it.
TEST(PlayerContacts, TheGroundLastsWhileAnyBlockIsUnderfootAndGoesWithTheLast) {
  // Halfway between the centres of columns 0 and 1, so both blocks carry the player. Both removal
  // orders are tried, because the result must not depend on which block was touched first.
  const float kSeamX = game::cellCoord(1) / 2;
  for (const int firstGone : {0, 1}) {
    SCOPED_TRACE(testing::Message() << "column " << firstGone << " goes first");
    Floor f;
    GameObject& body = f.st().gameObject();
    body.setPosition({kSeamX, body.position().y, 0});
    f.g.frames(10);
    ASSERT_TRUE(f.st().colGroundNow());
    auto breakColumn = [&](int col) {
      GameObject* block = f.g.at("stone(Clone)", {game::cellCoord(col), 0});
      ASSERT_TRUE(block);
      f.g.scene().destroy(*block);
    };

    breakColumn(firstGone);
    // Checked on each frame, since a loss of ground lasting a single frame would be missed by one
    // check at the end.
    for (int i = 0; i < 3; ++i) {
      f.g.frame();
      EXPECT_TRUE(f.st().colGroundNow()) << "frame " << i << " after the first block went";
    }
    // Picks the other column of the pair: 1 after 0, and 0 after 1.
    breakColumn(1 - firstGone);
    f.g.frames(2);
    EXPECT_FALSE(f.st().colGroundNow());
    // Called directly, without the button. A jump that took off would give a clearly upward speed,
    // so a value below 1 shows it was refused.
    f.st().Jump();
    EXPECT_LT(f.st().gameObject().get<engine::Rigidbody>()->velocity().y, 1.0f) << "no jump from thin air";
  }
}

TEST(PlayerContacts, ACactusHurtsFiveOnEveryNewContact) {
  Floor f;
  const Vec3 p = f.at();
  GameObject* floor = f.g.at("stone(Clone)", {game::cellCoord(0), 0});
  ASSERT_NE(floor, nullptr);
  // The player must be above column 0, within half a cell of its centre, or swapping that block
  // would not put the cactus underfoot.
  ASSERT_NEAR(p.x, 0, 0.8f);
  f.g.scene().destroy(*floor);
  // The cactus takes the cell the stone has just left, so the player comes down on it with no
  // sideways movement.
  f.g.world().createBlock(kinds::kaktus, {game::cellCoord(0), 0, 0});
  f.g.seconds(1.3);
  // Thrown up by each landing and landing again: every landing costs 5.
  const float lost = 100 - f.st().health;
  // A zero remainder means the loss is a whole number of hits, and at least 10 means two or more.
  // A loss of 15 would be three landings; damage on every frame of contact is not what the test
  // name promises.
  EXPECT_EQ(std::fmod(lost, 5.f), 0) << lost;
  EXPECT_GE(lost, 10);
}
