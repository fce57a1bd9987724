/*
 * Checks the shared picture set returned by art::pictures(): which kinds have a block or item
 * picture, their sizes and scale, opacity, ids and how poses differ. Pictures are reached by kind
 * number, by pose index or by name, and one sprite can be reached by several of these routes.
 * Whole-set tests go through allPictures(), which drops nulls but keeps such repeats. The pixel
 * helpers count by alpha and assume row-major pixels, row 0 at the top. The tests only read the
 * set, so their order does not matter.
 */
#include "app/Art.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {

using engine::Sprite;
using engine::SpritePtr;

// Kinds whose block entry must be null. Both are in kNoItem too, so they have no picture at all.
constexpr int kNoBlock[] = {11, 36};
constexpr int kNoItem[] = {11, 12, 25, 27, 34, 36, 40, 41, 44, 46, 55};
// Kinds drawn with creature sprites, which are exempt from the 16 by 16 rule. They also stand in
// kNoItem, so their only kind-indexed picture is the block one.
constexpr int kCreatureKinds[] = {25, 34, 40, 44};

bool listed(const int* begin, const int* end, int kind) { return std::find(begin, end, kind) != end; }

// Pixels are packed with red in the top byte and alpha in the lowest: 0xff000080 is red with alpha
// 128.
uint8_t alpha(uint32_t pixel) { return uint8_t(pixel & 0xff); }

// The predicate is a plain function pointer, so only lambdas without captures can be passed.
int countAlpha(const Sprite& s, bool (*pick)(uint8_t)) {
  return int(std::count_if(s.pixels.begin(), s.pixels.end(), [&](uint32_t p) { return pick(alpha(p)); }));
}
int visibleCount(const Sprite& s) {
  return countAlpha(s, [](uint8_t a) { return a > 0; });
}
int solidCount(const Sprite& s) {
  return countAlpha(s, [](uint8_t a) { return a == 255; });
}

// A sprite used in several places comes back several times: zombieStand, for one, is both
// blocks[34] and a named picture. Callers that need distinct sprites must filter by pointer.
std::vector<SpritePtr> allPictures() {
  const art::Pictures& p = art::pictures();
  std::vector<SpritePtr> all(p.blocks.begin(), p.blocks.end());
  all.insert(all.end(), p.items.begin(), p.items.end());
  all.insert(all.end(), p.stickPoses.begin(), p.stickPoses.end());
  all.insert(all.end(), p.pigPoses.begin(), p.pigPoses.end());
  all.insert(all.end(), p.chickenPoses.begin(), p.chickenPoses.end());
  for (const SpritePtr& s :
       {p.doorClosed, p.doorOpen,      p.carrotYoung,   p.carrotGrown,  p.wheatYoung,  p.wheatGrown,   p.saplingGrown,
        p.blank,      p.background,    p.sun,           p.moon,         p.cloud,       p.snowflake,    p.smoke,
        p.spark,      p.zombieStand,   p.zombieWalk,    p.creeperStand, p.creeperWalk, p.pigSprite,    p.chickenSprite,
        p.panel,      p.button,        p.buttonPressed, p.slotFrame,    p.selectFrame, p.joystickBase, p.joystickKnob,
        p.healthBar,  p.healthBarBack, p.iconJump,      p.iconPause,    p.iconEat,     p.iconAttack,   p.iconInventory,
        p.iconThrow,  p.iconCraft})
    all.push_back(s);
  // Kinds without a picture leave nulls in the list; removing them lets callers dereference each
  // entry unchecked.
  all.erase(std::remove(all.begin(), all.end(), nullptr), all.end());
  return all;
}

TEST(Art, BlockPicturesMissingExactlyForTheEmptyKinds) {
  const art::Pictures& p = art::pictures();
  // Comparing two truth values fails both ways: for a picture that is missing and for one that
  // exists where none is expected.
  for (int kind = 0; kind < art::kKinds; ++kind)
    EXPECT_EQ(p.blocks[size_t(kind)] == nullptr, listed(std::begin(kNoBlock), std::end(kNoBlock), kind))
        << "block " << kind;
}

TEST(Art, ItemPicturesMissingExactlyWhereNoItemExists) {
  const art::Pictures& p = art::pictures();
  for (int kind = 0; kind < art::kKinds; ++kind)
    EXPECT_EQ(p.items[size_t(kind)] == nullptr, listed(std::begin(kNoItem), std::end(kNoItem), kind))
        << "item " << kind;
}

TEST(Art, NoTwoBlockPicturesLookTheSame) {
  const art::Pictures& p = art::pictures();
  for (int a = 0; a < art::kKinds; ++a)
    for (int b = a + 1; b < art::kKinds; ++b) {
      const SpritePtr &x = p.blocks[size_t(a)], &y = p.blocks[size_t(b)];
      if (!x || !y) continue;
      // The sizes are compared as well because a 16 by 16 and an 8 by 32 picture could hold equal
      // pixel vectors. One sprite shared by two kinds counts as the same too.
      bool same = x->width == y->width && x->height == y->height && x->pixels == y->pixels;
      EXPECT_FALSE(same) << "blocks " << a << " and " << b;
    }
}

TEST(Art, BlocksAndItemsAreSixteenPixelsAtTenPerUnit) {
  const art::Pictures& p = art::pictures();
  for (int kind = 0; kind < art::kKinds; ++kind) {
    bool creature = listed(std::begin(kCreatureKinds), std::end(kCreatureKinds), kind);
    for (const SpritePtr& s : {p.blocks[size_t(kind)], p.items[size_t(kind)]}) {
      if (!s) continue;
      EXPECT_FLOAT_EQ(s->pixelsPerUnit, 10) << "kind " << kind;
      // Indexing a pixel as y * width + x stays in bounds only if this holds.
      EXPECT_EQ(s->pixels.size(), size_t(s->width) * size_t(s->height)) << "kind " << kind;
      if (creature) continue;
      EXPECT_EQ(s->width, 16) << "kind " << kind;
      EXPECT_EQ(s->height, 16) << "kind " << kind;
    }
  }
}

TEST(Art, CreatureKindsShowTheCreatureSprites) {
  const art::Pictures& p = art::pictures();
  // These compare pointers, so the kind must share the creature's own sprite; a copy with equal
  // pixels fails.
  EXPECT_EQ(p.blocks[25], p.chickenSprite);
  EXPECT_EQ(p.blocks[34], p.zombieStand);
  EXPECT_EQ(p.blocks[40], p.creeperStand);
  EXPECT_EQ(p.blocks[44], p.pigSprite);
  // Only the product, 288 pixels, is checked here, not the width and height apart.
  for (const SpritePtr& s : {p.zombieStand, p.zombieWalk, p.creeperStand, p.creeperWalk})
    EXPECT_EQ(s->pixels.size(), size_t(12 * 24)) << s->name;
  EXPECT_NE(p.zombieStand->pixels, p.zombieWalk->pixels);
  EXPECT_NE(p.creeperStand->pixels, p.creeperWalk->pixels);
}

// Rows of a picture that differ between two poses.
std::set<int> changedRows(const Sprite& a, const Sprite& b) {
  // Both sprites must have the same size, since a's bounds are used to index b. The caller asserts
  // that first.
  std::set<int> rows;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (a.pixels[size_t(y) * a.width + x] != b.pixels[size_t(y) * b.width + x]) rows.insert(y);
  return rows;
}

// Walking moves only the legs (the two bottom rows); resting lowers only the head.
TEST(Art, AnimalsStepTheirLegsAndLowerTheirHeads) {
  const art::Pictures& p = art::pictures();
  for (const auto* poses : {&p.pigPoses, &p.chickenPoses}) {
    const Sprite& stand = *(*poses)[0];
    EXPECT_EQ((*poses)[0], poses == &p.pigPoses ? p.pigSprite : p.chickenSprite);
    // Pose 0 is the standing picture the others are measured against; 1 and 2 are steps, and 3
    // onwards are resting poses.
    for (size_t i = 1; i < poses->size(); ++i) {
      const Sprite& pose = *(*poses)[i];
      ASSERT_EQ(pose.width, stand.width) << pose.name;
      ASSERT_EQ(pose.height, stand.height) << pose.name;
      for (size_t j = i + 1; j < poses->size(); ++j) EXPECT_NE(pose.pixels, (*poses)[j]->pixels) << pose.name;
      const std::set<int> rows = changedRows(stand, pose);
      // An assertion, because reading the first or last element of an empty set below would be
      // undefined.
      ASSERT_FALSE(rows.empty()) << pose.name;
      // The set is sorted, so its first element bounds a step from above and its last bounds a
      // rest from below. With a height of 10, a step may change rows 8 and 9 only, a rest rows 0
      // to 7 only.
      if (i < 3) {
        EXPECT_GE(*rows.begin(), stand.height - 2) << pose.name << " moves its legs only";
      } else {
        EXPECT_LT(*rows.rbegin(), stand.height - 2) << pose.name << " keeps its legs";
      }
    }
  }
}

TEST(Art, StickPosesAreDistinctNeutralGreySoTheTintColoursThem) {
  const art::Pictures& p = art::pictures();
  for (size_t i = 0; i < p.stickPoses.size(); ++i) {
    const Sprite& s = *p.stickPoses[i];
    EXPECT_EQ(s.width, 12);
    EXPECT_EQ(s.height, 24);
    for (uint32_t px : s.pixels) {
      // The colour bits of a fully transparent pixel never show, so they may hold anything.
      if (!alpha(px)) continue;
      uint8_t r = px >> 24, g = px >> 16 & 0xff, b = px >> 8 & 0xff;
      ASSERT_TRUE(r == g && g == b) << "pose " << i << " has a coloured pixel";
    }
    for (size_t j = i + 1; j < p.stickPoses.size(); ++j) EXPECT_NE(s.pixels, p.stickPoses[j]->pixels);
  }
}

TEST(Art, BlankIsFullyTransparentAndEverythingElseShowsSomething) {
  const art::Pictures& p = art::pictures();
  EXPECT_EQ(p.blank->width, 16);
  EXPECT_EQ(p.blank->height, 16);
  EXPECT_EQ(visibleCount(*p.blank), 0);
  for (const SpritePtr& s : allPictures()) {
    if (s == p.blank) continue;
    // Integer division: a 16 by 16 picture gives 256 / 10 = 25, so at least 26 pixels must show.
    EXPECT_GT(visibleCount(*s), s->width * s->height / 10) << s->name;
  }
}

TEST(Art, SpriteIdsAreUnique) {
  // Repeats of one sprite are passed over by pointer first; otherwise a shared sprite would be
  // reported as a duplicate id.
  std::set<const Sprite*> distinct;
  std::set<uint32_t> ids;
  for (const SpritePtr& s : allPictures())
    if (distinct.insert(s.get()).second) {
      EXPECT_NE(s->id, 0u) << s->name;
      EXPECT_TRUE(ids.insert(s->id).second) << s->name;
    }
}

// Ground must tile without holes; plants, torches and glass must let the sky through.
TEST(Art, SolidBlocksAreOpaqueAndSeeThroughOnesAreNot) {
  const art::Pictures& p = art::pictures();
  // 256 is all of 16 by 16, so a single pixel with alpha below 255 fails the kind.
  for (int kind : {0, 1, 2, 3, 6, 7, 10, 12, 14, 16, 23, 28, 30, 31, 33, 37, 52, 57, 58})
    EXPECT_EQ(solidCount(*p.blocks[size_t(kind)]), 256) << "block " << kind;
  for (int kind : {9, 13, 18, 19, 21, 24, 35, 46, 48, 55})
    EXPECT_LT(solidCount(*p.blocks[size_t(kind)]), 256) << "block " << kind;
  EXPECT_GT(countAlpha(*p.blocks[48], [](uint8_t a) { return a < 128; }), 128) << "glass is mostly clear";
}

TEST(Art, StairsRiseToTheRight) {
  const Sprite& stairs = *art::pictures().blocks[22];
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // Only the upper left quarter is empty: (3,2) must be clear, while (12,2) and (3,9) must
      // show.
      bool solid = y >= 8 || x >= 8;
      EXPECT_EQ(alpha(stairs.pixels[size_t(y) * 16 + x]) > 0, solid) << x << "," << y;
    }
}

}  // namespace
