// Pigs and chickens wandering, calling and laying; eggs thrown and hatched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/Art.h"
#include "app/Dump.h"
#include "nature/Pig.h"
#include "nature/chicken.h"
#include "nature/egg.h"
#include "platform/Animator.h"
#include "platform/Render.h"
#include "support/GameFixture.h"
#include "support/Within.h"
#include "world/Catalogue.h"
#include "world/LevelLayouts.h"

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using testsupport::expectWithin;
using testsupport::GameWorld;
using testsupport::kNoLevel;
namespace kinds = game::kinds;

namespace {

// Clip numbers handed to plays(), which returns a running total, so the tests compare counts taken
// before and after.
constexpr int kPigCall = 16, kChickenCall = 10;

float cell(int k) { return game::cellCoord(k); }

// A stone floor over columns -30..30, walled at both ends so nothing leaves it.
struct Farm {
  explicit Farm(bool sound = true, uint64_t seed = 1) : g(kNoLevel, GameWorld::withSound(sound), seed) {
    g.layFloor(kinds::stone, -30, 30);
    wall(-30);
    wall(30);
  }
  game::display& world() { return g.world(); }
  GameObject& player() { return *g.scene().findAny("stick"); }
  // Two stones high on row 0: stops a pig or a chicken.
  void wall(int column) {
    world().createBlock(kinds::stone, {cell(column), cell(1), 0});
    world().createBlock(kinds::stone, {cell(column), cell(2), 0});
  }
  // Walls left and right of three free cells centred on `column`.
  void pen(int column) {
    // pen(3) puts walls on columns 1 and 5 and leaves 2, 3 and 4 free to walk in.
    wall(column - 2);
    wall(column + 2);
  }
  GameObject* animal(int kind, Vec2 at) { return world().createBlock(kind, {at.x, at.y, 0}); }
  double time() { return g.engine().time().time; }
  GameWorld g;
};

// A null object gives null here, but watch() dereferences the result unchecked, so it must be
// given live animals.
game::Animal* wanderer(GameObject* o) { return o ? o->get<game::Animal>() : nullptr; }

// What one animal did, frame by frame, while it was watched.
struct WanderLog {
  // Seconds since watch() began, paired by index: walk i ends at restStarts[i], and the rest after
  // it ends at walkStarts[i + 1].
  std::vector<double> walkStarts, restStarts;
  int nearWalkEnds = 0, farWalkEnds = 0;
  std::set<int> directions;
};

struct Watched {
  // A raw pointer, so the animal must stay alive for the whole of watch().
  GameObject* object;
  int callClip;
  WanderLog log;
  bool wasWalking = false;
};

// Watches the animals for `seconds`: every change of `go` is a walk starting
// or ending; each call must sound exactly at a walk's end with the player
// near and sound on, never elsewhere. Their call clips differ.
void watch(Farm& f, std::vector<Watched>& all, double seconds, bool sound) {
  const double t0 = f.time();
  for (Watched& w : all) {
    game::Animal& a = *wanderer(w.object);
    // The walk already under way counts as starting at 0. An animal resting on entry would shift
    // the two lists against each other and spoil the pairing.
    w.log.walkStarts.push_back(0);
    w.log.directions.insert(a.dir);
    w.wasWalking = a.go;
  }
  for (int i = 0; i < int(seconds * 60); ++i) {
    // Totals are read before the frame, so the difference afterwards is the calls of this one
    // frame.
    std::vector<int> callsBefore;
    for (Watched& w : all) callsBefore.push_back(f.g.plays(w.callClip));
    f.g.frame();
    const double t = f.time() - t0;
    for (size_t k = 0; k < all.size(); ++k) {
      Watched& w = all[k];
      GameObject& o = *w.object;
      game::Animal& a = *wanderer(&o);
      const int calls = f.g.plays(w.callClip) - callsBefore[k];
      // Comparing `go` with its value after the previous frame finds the turning points. The speed
      // is checked only in frames without a change, so not in the one where a walk starts.
      if (a.go && !w.wasWalking) {
        w.log.walkStarts.push_back(t);
        w.log.directions.insert(a.dir);
        EXPECT_EQ(calls, 0) << "no call when a rest ends, t=" << t;
      } else if (!a.go && w.wasWalking) {
        w.log.restStarts.push_back(t);
        // Distance is measured after the frame in which the walk ended, and the same result picks
        // the counter and the expected number of calls.
        const bool near = engine::distance(f.player().position().xy(), o.position().xy()) < 13;
        (near ? w.log.nearWalkEnds : w.log.farWalkEnds)++;
        EXPECT_EQ(calls, near && sound ? 1 : 0) << o.name() << " walk end at t=" << t << " near=" << near;
      } else {
        EXPECT_EQ(calls, 0) << o.name() << " t=" << t;
        if (a.go) {
          EXPECT_FLOAT_EQ(o.get<engine::Rigidbody>()->velocity().x, 2.0f * float(a.dir)) << "t=" << t;
        }
      }
      if (a.go) {
        EXPECT_EQ(o.localScale().x > 0, a.dir < 0) << "faces left at positive scale";
      }
      // Must stay last in the loop body, since the branches above need the previous frame's value.
      w.wasWalking = a.go;
    }
  }
}

}  // namespace

TEST(FarmAnimal, WalksAtOnceThenAlternatesWalksAndRestsWithinTheirTimesOverSeeds) {
  // Index 0 is the pig and 1 the hen, in the order of `watched` below. The sums run over all
  // seeds, because in one seed each animal is only near or only far.
  int nearEnds[2] = {0, 0}, farEnds[2] = {0, 0};
  std::set<int> directions;
  for (uint64_t seed : {1, 2, 3, 4}) {
    Farm f(true, seed);
    // One animal penned near the player, the other far; the seed swaps them.
    const bool pigNear = seed % 2 == 1;
    // The pen centres are 11 columns of 1.6 apart, 17.6 units, which is more than the 13 within
    // which a call is heard.
    f.pen(3);
    f.pen(14);
    GameObject* pig = f.animal(kinds::pig, {cell(pigNear ? 3 : 14), 1.6f});
    GameObject* hen = f.animal(kinds::chicken, {cell(pigNear ? 14 : 3), 1.6f});
    // No frame has run yet, so creation itself must have started the walk, fired the trigger and
    // set the parent.
    for (GameObject* o : {pig, hen}) {
      ASSERT_TRUE(wanderer(o)) << o->name();
      EXPECT_TRUE(wanderer(o)->go) << "the first step is a walk";
      EXPECT_EQ(o->get<engine::Animator>()->triggerLog(), std::vector<std::string>{"walk"});
      EXPECT_EQ(o->parent(), f.world().blocksFolder.get());
    }
    EXPECT_EQ(pig->name(), "pig(Clone)");
    EXPECT_EQ(hen->name(), "chicken(Clone)");
    std::vector<Watched> watched{{pig, kPigCall, {}}, {hen, kChickenCall, {}}};
    // The longest walk (3 s) and rest (10 s) make a 13 s cycle, so the fourth walk ends by 3 * 13
    // + 3 = 42 s. A minute therefore always holds the four rests asserted below.
    watch(f, watched, 60, true);
    for (int k = 0; k < 2; ++k) {
      const WanderLog& log = watched[size_t(k)].log;
      ASSERT_GE(log.restStarts.size(), 4u) << "seed " << seed;
      for (size_t i = 0; i < log.restStarts.size(); ++i) {
        expectWithin(log.restStarts[i] - log.walkStarts[i], 1, 3, "walk " + std::to_string(i));
        // Watching may stop in the middle of a rest, and that last rest has no end to measure.
        if (i + 1 < log.walkStarts.size())
          expectWithin(log.walkStarts[i + 1] - log.restStarts[i], 3, 10, "rest " + std::to_string(i));
      }
      nearEnds[k] += log.nearWalkEnds;
      farEnds[k] += log.farWalkEnds;
      directions.insert(log.directions.begin(), log.directions.end());
    }
    const auto& triggers = pig->get<engine::Animator>()->triggerLog();
    // The log still holds the "walk" from creation at index 0, so even entries are walks and odd
    // ones rests.
    for (size_t i = 0; i < triggers.size(); ++i) EXPECT_EQ(triggers[i], i % 2 == 0 ? "walk" : "stay") << i;
  }
  for (int k = 0; k < 2; ++k) {
    EXPECT_GT(nearEnds[k], 0) << "animal " << k << " ended walks near the player";
    EXPECT_GT(farEnds[k], 0) << "animal " << k << " ended walks far away";
  }
  EXPECT_EQ(directions, (std::set<int>{-1, 1}));
}

TEST(FarmAnimal, WithSoundOffNoAnimalEverCalls) {
  Farm f(false, 5);
  f.pen(3);
  std::vector<Watched> watched{{f.animal(kinds::pig, {cell(3), 1.6f}), kPigCall, {}}};
  watch(f, watched, 30, false);
  // With walks up to 3 s and rests up to 10 s, walks end by 3, 16 and 29 s at the latest, so 30 s
  // gives at least three. This shows that the silence was tested at moments when a call was due.
  EXPECT_GT(watched[0].log.nearWalkEnds, 2);
  EXPECT_EQ(f.g.plays(kPigCall), 0);
}

TEST(FarmAnimal, RestingLeavesTheSpeedToThePhysics) {
  Farm f;
  GameObject* pig = f.animal(kinds::pig, {cell(-10), 1.6f});
  game::Animal& a = *wanderer(pig);
  // A walk lasts 3 s at most, so four seconds of frames are enough to reach the first rest.
  ASSERT_TRUE(f.g.runUntil([&] { return !a.go; }, 4 * 60));
  f.g.seconds(1);
  ASSERT_FALSE(a.go) << "a rest lasts at least 3 s";
  // Friction has stopped it; nothing pushes it on.
  EXPECT_LT(std::fabs(pig->get<engine::Rigidbody>()->velocity().x), 0.05f);
}

TEST(FarmAnimal, ItsLegsStepWhileItWalksAndItLowersItsHeadAtRest) {
  Farm f;
  GameObject* hen = f.animal(kinds::chicken, {cell(-10), 1.6f});
  const auto& poses = art::pictures().chickenPoses;
  auto* picture = hen->get<engine::SpriteRenderer>();
  std::set<const engine::Sprite*> walking, resting;
  game::Animal& a = *wanderer(hen);
  // 14 s covers one whole cycle of at most 13 s, so both states are seen in full. The sets check
  // which poses appear in each state, not their order.
  for (int i = 0; i < 14 * 60; ++i) {
    f.g.frame();
    (a.go ? walking : resting).insert(picture->sprite.get());
  }
  EXPECT_EQ(walking, (std::set<const engine::Sprite*>{poses[1].get(), poses[2].get()}));
  EXPECT_EQ(resting, (std::set<const engine::Sprite*>{poses[0].get(), poses[3].get()}));
}

// Broken by the player, blown up, or dropped into the kill zone: whichever
// way an animal goes, its routines go with it and it never calls again.
TEST(FarmAnimal, RoutinesEndWhenTheAnimalIsBrokenBlownUpOrFalls) {
  struct Case {
    const char* way;
    int kind;
    int callClip;
  };
  const Case cases[] = {{"broken", kinds::pig, kPigCall}, {"broken", kinds::chicken, kChickenCall},
                        {"blast", kinds::pig, kPigCall},  {"blast", kinds::chicken, kChickenCall},
                        {"falls", kinds::pig, kPigCall},  {"falls", kinds::chicken, kChickenCall}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.way) + " " + std::to_string(c.kind));
    Farm f;
    // Both baselines are taken before the animal exists, so the checks at the end count only what
    // it added and left behind.
    const size_t routines = f.g.scene().routineCount();
    const int meatBefore = f.g.count(c.kind == kinds::pig ? "pigEatItem(Clone)" : "chickenEatItem(Clone)");
    engine::ObjectRef animal;
    if (std::string(c.way) == "broken") {
      animal = f.animal(c.kind, {2.4f, 1.4f});
      f.g.frame();
      f.g.tapWorld(animal->position().xy());
    } else if (std::string(c.way) == "blast") {
      // A one-cell pen keeps it under the TNT, a lucky target that must not end the level.
      f.world().luckyCountLevel = 10;
      // Walls on both neighbouring columns leave only column -10 free, and the TNT goes in the
      // cell above the animal.
      f.wall(-11);
      f.wall(-9);
      animal = f.animal(c.kind, {cell(-10), 1.4f});
      f.world().createBlock(kinds::tnt, {cell(-10), cell(2), 0});
      // Long enough for the TNT's fuse to run out, which takes at least 1.5 s.
      f.g.seconds(2.1);
    } else {
      animal = f.animal(c.kind, {cell(40), 2});  // beyond the floor
      f.g.seconds(3);
    }
    EXPECT_FALSE(animal.get());
    f.g.seconds(3.1);  // the blast's remains go too
    EXPECT_EQ(f.g.scene().routineCount(), routines);
    // The 15 s that follow outlast a full 13 s cycle, so a routine still running would have
    // reached another walk end.
    const int calls = f.g.plays(c.callClip);
    f.g.seconds(15);
    EXPECT_EQ(f.g.plays(c.callClip), calls);
    const int meat = f.g.count(c.kind == kinds::pig ? "pigEatItem(Clone)" : "chickenEatItem(Clone)") - meatBefore;
    EXPECT_EQ(meat, std::string(c.way) == "broken" ? 1 : 0) << "breaking gives exactly one piece of meat";
  }
}

namespace {

// An egg thrown the way the throw button does it: item 15, armed, (5, -10).
GameObject* throwEgg(Farm& f, Vec2 at, float side = 1) {
  // The egg is armed and given its speed before any frame runs, so it cannot touch a block
  // unarmed. A `side` of -1 throws it to the left.
  GameObject* e = f.world().createItem(kinds::egg, {at.x, at.y, 0});
  e->get<game::egg>()->razbijanje = true;
  e->get<engine::Rigidbody>()->setVelocity({5 * side, -10});
  return e;
}

// Callers take back() as the newest chicken, so the order given by named() must be kept. A chicken
// outside the blocks folder is not counted as hatched.
std::vector<GameObject*> chickensInFolder(Farm& f) {
  std::vector<GameObject*> out;
  for (GameObject* c : f.g.named("chicken(Clone)"))
    if (c->parent() == f.world().blocksFolder.get()) out.push_back(c);
  return out;
}

}  // namespace

TEST(FarmAnimal, AThrownEggBreaksOnTheFirstBlockAndHatchesAChickenOneTimeInTwo) {
  // The outcome hangs on the seed: at even odds, ten eggs give fewer than two of one kind in 22 of
  // 1024 runs, about 2%. A change in how random numbers are drawn may call for another seed.
  Farm f(true, 3);
  int hatched = 0, empty = 0;
  for (int i = 0; i < 10; ++i) {
    const size_t chickens = chickensInFolder(f).size();
    // Eggs land at columns -20, -16 and so on up to 16, all over the floor and clear of the end
    // walls.
    engine::ObjectRef e = throwEgg(f, {cell(-20 + 4 * i), 3.2f})->ref();
    const Vec2 from = e->position().xy();
    ASSERT_TRUE(f.g.runUntil([&] { return !e.get(); }, 60)) << "egg " << i;
    const auto now = chickensInFolder(f);
    // Chickens from earlier eggs live on, so each throw is judged by the change in the count.
    ASSERT_LE(now.size(), chickens + 1) << "one chicken at most";
    if (now.size() == chickens) {
      ++empty;
    } else {
      ++hatched;
      const GameObject* born = now.back();
      EXPECT_LT(born->position().y, from.y);
      EXPECT_LT(std::fabs(born->position().x - from.x), 1.0f) << "where the egg broke";
      EXPECT_TRUE(wanderer(const_cast<GameObject*>(born))->go) << "already wandering";
    }
    EXPECT_EQ(f.g.count("eggItem(Clone)"), 0) << "a broken egg leaves nothing";
  }
  EXPECT_GT(hatched, 1);
  EXPECT_GT(empty, 1);
}

TEST(FarmAnimal, AThrownEggStaysArmedAgainstOtherTagsUntilItMeetsABlock) {
  Farm f(true, 2);
  // A chest ("Untagged") in the egg's path: the egg hits its side and drops to the floor.
  const Vec3 chestAt{cell(-10), cell(1), 0};
  f.world().createBlock(kinds::chest, chestAt);
  // The egg starts 1.3 left of the chest's centre and needs 0.15 to the right to pass the mark
  // tested below. At speed 5 that takes 0.03 s, in which it drops about 0.3, to 1.9, still above
  // the 1.3 limit.
  GameObject* e = throwEgg(f, {chestAt.x - 1.3f, 2.2f});
  engine::ObjectRef ref = e->ref();
  auto* armed = e->get<game::egg>();
  bool touchedChest = false;
  for (int i = 0; i < 120 && ref.get(); ++i) {
    f.g.frame();
    // `e` and `armed` are raw pointers that die with the egg, so the reference is checked before
    // either is read.
    if (!ref.get()) break;
    EXPECT_TRUE(armed->razbijanje);
    // Against the chest's side: stopped there, well above the floor.
    if (e->position().x > chestAt.x - 1.15f && e->position().y > 1.3f) touchedChest = true;
  }
  EXPECT_TRUE(touchedChest) << "the egg met the chest first";
  EXPECT_FALSE(ref.get()) << "then broke on the floor";
  EXPECT_TRUE(f.g.at("chest(Clone)", chestAt.xy())) << "the chest is not broken";
}

TEST(FarmAnimal, AHatchedChickenLaysEggsThatNeverBreakFromEightySecondsOn) {
  Farm f(true, 3);
  GameObject* hen = nullptr;
  for (int i = 0; i < 10 && !hen; ++i) {
    const size_t before = chickensInFolder(f).size();
    engine::ObjectRef e = throwEgg(f, {cell(-20 + 4 * i), 3.2f})->ref();
    // Each thrown egg must be gone before the watch below, or it would be taken for a laid one.
    ASSERT_TRUE(f.g.runUntil([&] { return !e.get(); }, 60));
    if (chickensInFolder(f).size() > before) hen = chickensInFolder(f).back();
  }
  ASSERT_TRUE(hen) << "one of ten eggs hatches";
  engine::ObjectRef henRef = hen->ref();
  const double born = f.time();
  std::vector<std::pair<double, engine::ObjectRef>> eggs;
  std::set<uint32_t> seen;
  // Two eggs take at most 2 * 200 = 400 s, so 420 s always shows the two asserted below.
  for (int i = 0; i < 420 * 60 && henRef.get(); ++i) {
    f.g.frame();
    for (GameObject* e : f.g.named("eggItem(Clone)"))
      if (seen.insert(e->serial()).second) {
        eggs.push_back({f.time() - born, e->ref()});
        EXPECT_FALSE(e->get<game::egg>()->razbijanje) << "a laid egg is not armed";
        EXPECT_EQ(e->parent(), nullptr) << "a laid egg lies loose";
        EXPECT_LT(engine::distance(e->position().xy(), henRef->position().xy()), 0.1f) << "at the hen";
      }
  }
  ASSERT_TRUE(henRef.get());
  ASSERT_GE(eggs.size(), 2u);
  expectWithin(eggs[0].first, 80, 200, "first egg");
  for (size_t i = 1; i < eggs.size(); ++i) expectWithin(eggs[i].first - eggs[i - 1].first, 80, 200, "next egg");
  // The references are held to the end of the run, so even the first egg must have survived all
  // the time since it was laid.
  for (auto& [when, e] : eggs) EXPECT_TRUE(e.get()) << "the egg laid at " << when << " lies unbroken";
}

TEST(FarmAnimal, TheDumpShowsWanderingAndArmedState) {
  Farm f;
  GameObject* pig = f.animal(kinds::pig, {cell(-10), 1.6f});
  GameObject* laid = f.world().createItem(kinds::egg, {cell(10), 3, 0});
  f.g.frame();
  auto* a = wanderer(pig);
  const std::string dump = game::snapshot(f.g.engine());
  // Built from the pig's live values after the same frame, because its direction is random.
  const std::string pigFields =
      std::string("\"folder\":true,\"go\":") + (a->go ? "true" : "false") + ",\"dir\":" + std::to_string(a->dir);
  auto lineOf = [&](const std::string& name) {
    // Cuts out the one line of the dump that describes the object. A missing name gives an empty
    // string, which fails the checks below, and a last line without a newline is taken to the end.
    size_t at = dump.find("{\"name\":\"" + name + "\"");
    return at == std::string::npos ? std::string() : dump.substr(at, dump.find('\n', at) - at);
  };
  EXPECT_NE(lineOf("pig(Clone)").find(pigFields), std::string::npos) << lineOf("pig(Clone)");
  EXPECT_NE(lineOf("eggItem(Clone)").find("\"folder\":false,\"armed\":false"), std::string::npos)
      << lineOf("eggItem(Clone)");
  // The dump is a string made at the time of the call, so the change needs a new snapshot to show.
  laid->get<game::egg>()->razbijanje = true;
  EXPECT_NE(game::snapshot(f.g.engine()).find("\"armed\":true"), std::string::npos);
}
