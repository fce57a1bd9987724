// The player's movement through the real level scene: joystick runs, facing,
// the running sound, jumps, ladders, the world bound and the physics feel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "hazards/Creeper.h"
#include "hazards/Zombi.h"
#include "platform/Animator.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "player/StickLook.h"
#include "support/GameFixture.h"
#include "world/Catalogue.h"
#include "world/LevelLayouts.h"

using engine::Vec2;
using testsupport::GameWorld;
using testsupport::kNoLevel;

namespace {

struct Player {
  GameWorld& g;
  game::stick& s() { return *g.player(); }
  engine::GameObject& obj() { return s().gameObject(); }
  engine::Rigidbody& rb() { return *obj().get<engine::Rigidbody>(); }
  engine::Animator& anim() { return *obj().get<engine::Animator>(); }
  Vec2 pos() { return obj().position().xy(); }
  Vec2 vel() { return rb().velocity(); }
  int triggers(const std::string& name) {
    const auto& log = anim().triggerLog();
    return int(std::count(log.begin(), log.end(), name));
  }
  int runSoundStarts() {
    const std::string& clip = g.world().soundClips[6]->name;
    const auto& plays = g.audio().plays();
    return int(std::count_if(plays.begin(), plays.end(), [&](const auto& p) { return p.clip == clip && p.loop; }));
  }
  // Lets the player drop the few centimetres onto the ground and stand.
  void settle() {
    g.frames(40);
    ASSERT_TRUE(s().colGroundNow());
  }
};

// The limit holds after each step's push too: a full run reads 8.
constexpr float kRunLimit = 8;
void expectRunSpeed(float vx, int direction) {
  EXPECT_GE(vx * float(direction), kRunLimit - 0.05f);
  EXPECT_LE(vx * float(direction), kRunLimit + 1e-4f);
}

float peakHeightAfter(GameWorld& g, Player& p, int frames) {
  float top = p.pos().y;
  for (int i = 0; i < frames; ++i) {
    g.frame();
    top = std::max(top, p.pos().y);
  }
  return top;
}

}  // namespace

TEST(PlayerMovement, JoystickReadingsStartRunsOnlyPastTheThreshold) {
  struct Case {
    float h, v;
    int direction;  // +1 right, -1 left, 0 no run
  };
  const Case cases[] = {
      {0.4f, 0, 1},      {-0.4f, 0, -1},   {0.39f, 0, 0},  {-0.39f, 0, 0}, {1, 0, 1},
      {-1, 0.2f, -1},    {0.5f, 0.5f, 0},  {0.6f, -0.6f, 0}, {0.3f, -0.9f, 0}, {0, 1, 0},
      {0.41f, 0.4f, 1},  {-0.7f, -0.69f, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "h=" << c.h << " v=" << c.v);
    GameWorld g(1);
    Player p{g};
    p.settle();
    const float facingBefore = p.obj().localScale().x;
    g.joy(c.h, c.v);
    g.frames(30);  // held: a run starts once, not every frame
    const bool runs = c.direction != 0;
    EXPECT_EQ(p.s().movingNow(), runs);
    EXPECT_EQ(p.s().runningRight(), c.direction > 0);
    EXPECT_EQ(p.s().runningLeft(), c.direction < 0);
    EXPECT_EQ(p.triggers("stickRun"), runs ? 1 : 0);
    EXPECT_EQ(p.runSoundStarts(), runs ? 1 : 0);
    EXPECT_FLOAT_EQ(p.obj().localScale().x, runs ? 0.55f * float(c.direction) : facingBefore);
    EXPECT_FLOAT_EQ(p.obj().localScale().y, 0.55f);
    if (runs)
      expectRunSpeed(p.vel().x, c.direction);
    else
      EXPECT_EQ(p.vel().x, 0.f);
  }
}

TEST(PlayerMovement, ReversingWithoutRestingRestartsTheRunAtOnce) {
  GameWorld g(1);
  Player p{g};
  p.settle();
  g.joy(1, 0);
  g.frames(10);
  g.joy(-1, 0);
  g.frame();
  EXPECT_TRUE(p.s().runningLeft());
  EXPECT_FALSE(p.s().runningRight());
  EXPECT_FLOAT_EQ(p.obj().localScale().x, -0.55f);
  EXPECT_EQ(p.triggers("stickRun"), 2);
  EXPECT_EQ(p.triggers("stickStay"), 0);
  EXPECT_EQ(p.runSoundStarts(), 2);
}

TEST(PlayerMovement, ReleasingStopsNextFrameAndLetsTheRunningSoundFinishItsPass) {
  GameWorld g(1);
  Player p{g};
  p.settle();
  g.joy(1, 0);
  g.frames(30);
  engine::AudioSource& loop = *p.s().aSource[0];
  ASSERT_TRUE(loop.isPlaying());
  g.joy(0.2f, -0.3f);  // inside the rest zone
  g.frame();
  EXPECT_FALSE(p.s().movingNow());
  EXPECT_EQ(p.triggers("stickStay"), 1);
  EXPECT_FALSE(loop.loop);
  EXPECT_TRUE(loop.isPlaying());  // the current pass plays on
  g.frame();
  EXPECT_EQ(p.vel().x, 0.f);
  g.seconds(loop.clip->duration() + 0.05);
  EXPECT_FALSE(loop.isPlaying());
  EXPECT_EQ(p.runSoundStarts(), 1);
  EXPECT_EQ(p.triggers("stickStay"), 1);
}

TEST(PlayerMovement, WithSoundOffARunStartsSilently) {
  GameWorld g(1, [](engine::Store& st) { st.setInt("sound", 0); });
  Player p{g};
  p.settle();
  g.joy(1, 0);
  g.frames(20);
  EXPECT_TRUE(p.s().runningRight());
  EXPECT_TRUE(g.audio().plays().empty());
}

TEST(PlayerMovement, JumpWhileRunningKeepsSpeedAndTheHeldStickRestartsTheRun) {
  GameWorld g(1);
  Player p{g};
  p.settle();
  g.joy(1, 0);
  g.frames(30);
  p.s().attack = true;
  p.s().Jump();
  EXPECT_FALSE(p.s().attack);
  EXPECT_FALSE(p.s().runningRight());
  EXPECT_TRUE(p.s().movingNow());
  EXPECT_FLOAT_EQ(p.vel().y, 12.f);
  expectRunSpeed(p.vel().x, 1);
  g.frame();
  EXPECT_TRUE(p.s().runningRight());
  EXPECT_EQ(p.triggers("stickRun"), 2);
  EXPECT_EQ(p.runSoundStarts(), 2);
  expectRunSpeed(p.vel().x, 1);
}

TEST(PlayerMovement, StartingARunEndsAnAttackSwing) {
  GameWorld g(1);
  Player p{g};
  p.settle();
  p.s().attack = true;
  g.joy(-1, 0);
  g.frame();
  EXPECT_FALSE(p.s().attack);
}

TEST(PlayerMovement, JumpsFromTheGroundOnlyAndAlwaysToTheSameHeight) {
  GameWorld g(1);
  Player p{g};
  p.settle();
  const float ground = p.pos().y;
  ASSERT_TRUE(g.press("jumpButton"));
  const float first = peakHeightAfter(g, p, 60) - ground;
  EXPECT_NEAR(first, 12.f * 12.f / (2 * 3 * 9.81f), 0.15f);
  g.frames(30);
  ASSERT_TRUE(p.s().colGroundNow());

  // A second press in the air does not add to the first.
  ASSERT_TRUE(g.press("jumpButton"));
  g.frames(8);
  ASSERT_FALSE(p.s().colGroundNow());
  const float vyInAir = p.vel().y;
  p.s().Jump();
  EXPECT_EQ(p.vel().y, vyInAir);
  ASSERT_TRUE(g.press("jumpButton"));
  const float second = peakHeightAfter(g, p, 60) - ground;
  EXPECT_NEAR(second, first, 0.02f);

  // Two calls in a row set the speed; they do not add up.
  g.frames(30);
  p.s().Jump();
  p.s().Jump();
  EXPECT_FLOAT_EQ(p.vel().y, 12.f);
}

// The foot still touches the block it left for a step after take-off; a
// press in the frames before that step must not jump again (a tenth
// higher). Tried at every phase of the 60 frames to 50 steps a second.
TEST(PlayerMovement, APressInTheFramesAfterTakeOffDoesNotJumpAgain) {
  GameWorld g(1);
  Player p{g};
  p.settle();
  const float ground = p.pos().y;
  p.s().Jump();
  const float single = peakHeightAfter(g, p, 60) - ground;
  for (int phase = 0; phase < 5; ++phase)
    for (int after = 1; after <= 3; ++after) {
      SCOPED_TRACE(testing::Message() << "phase " << phase << ", pressed again " << after << " frames after");
      g.frames(30 + phase);
      ASSERT_TRUE(p.s().colGroundNow()) << "landed: a new ground contact";
      p.s().Jump();
      g.frames(after);
      EXPECT_FALSE(p.s().colGroundNow());
      p.s().Jump();
      EXPECT_NEAR(peakHeightAfter(g, p, 60) - ground, single, 0.02f);
    }
  // The button the same way: pressed in the take-off frame and the next.
  g.frames(30);
  g.frame([&] { g.input().setButton(engine::VirtualButton::Jump, true); });
  g.frame([&] {
    g.input().setButton(engine::VirtualButton::Jump, false);
    p.s().Jump();
  });
  EXPECT_NEAR(peakHeightAfter(g, p, 60) - ground, single, 0.02f);
}

TEST(PlayerMovement, SpaceKeyJumpsLikeTheButton) {
  GameWorld g(1);
  Player p{g};
  p.settle();
  g.frame([&] { g.input().setButton(engine::VirtualButton::Jump, true); });
  EXPECT_GT(p.vel().y, 10.f);
  g.frame([&] { g.input().setButton(engine::VirtualButton::Jump, false); });
}

TEST(PlayerMovement, OnALadderUpClimbsJumpIsIgnoredAndLettingGoFalls) {
  GameWorld g(1);
  Player p{g};
  // Built before the player comes to rest: a sleeping body meets no new trigger.
  g.world().createBlock(game::kinds::merdevine, {0, game::cellCoord(1), 0});
  g.world().createBlock(game::kinds::merdevine, {0, game::cellCoord(2), 0});
  p.settle();
  ASSERT_TRUE(p.s().penjanje);
  const float ground = p.pos().y;

  ASSERT_TRUE(g.press("jumpButton"));
  g.frames(10);
  EXPECT_NEAR(p.pos().y, ground, 0.02f);

  g.joy(0, -1);  // down does nothing
  g.frames(10);
  EXPECT_NEAR(p.pos().y, ground, 0.02f);

  g.joy(0.3f, 1);
  g.frame();
  EXPECT_FLOAT_EQ(p.vel().y, 5.f);
  g.frames(29);
  EXPECT_GT(p.pos().y, ground + 1.5f);

  g.joy(0, 0);
  g.seconds(1.5);
  EXPECT_NEAR(p.pos().y, ground, 0.05f);
}

TEST(PlayerMovement, StaysInsideTheWorldBound) {
  const float cases[][2] = {{180, 175}, {-200, -175}, {174.5f, 174.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c[0]);
    GameWorld g(1);
    Player p{g};
    p.obj().setPosition({c[0], 30, 0});
    g.frame();
    EXPECT_FLOAT_EQ(p.pos().x, c[1]);
  }
}

TEST(PlayerMovement, RunReachesFullSpeedWellUnderASecond) {
  GameWorld g(1);
  Player p{g};
  p.settle();
  g.joy(1, 0);
  int frames = 0;
  while (p.vel().x < 7.99f && frames < 60) {
    g.frame();
    ++frames;
  }
  EXPECT_LE(frames, 18);  // 0.3 s
  for (int i = 0; i < 15; ++i) {  // short of the lucky block at column 4
    g.frame();
    expectRunSpeed(p.vel().x, 1);
  }
}

TEST(PlayerMovement, RunsTenBlocksOfGroundWithoutSnaggingOnSeams) {
  GameWorld g(1);
  Player p{g};
  p.settle();  // the level is built on the first frame
  for (auto* lucky : g.named("luckyBlock(Clone)")) g.scene().destroy(*lucky);
  for (int col = 8; col <= 14; ++col) g.world().createBlock(game::kinds::dirt, {game::cellCoord(col), 0, 0});
  const float y0 = p.pos().y;
  const float x0 = p.pos().x;
  g.joy(1, 0);
  g.seconds(0.3);
  int frames = 0;
  while (p.pos().x < x0 + 10 * game::kGrid && frames < 300) {
    g.frame();
    ++frames;
    ASSERT_GT(p.vel().x, kRunLimit - 0.2f) << "snagged at x=" << p.pos().x;
    ASSERT_LE(p.vel().x, kRunLimit + 1e-4f) << "at x=" << p.pos().x;
    ASSERT_NEAR(p.pos().y, y0, 0.05f) << "bumped at x=" << p.pos().x;
  }
  EXPECT_LT(frames, 300);
}

TEST(PlayerMovement, AJumpClearsAOneBlockStepButNeverATwoBlockWall) {
  for (int height : {1, 2}) {
    SCOPED_TRACE(height);
    GameWorld g(1);
    Player p{g};
    for (int row = 1; row <= height; ++row) g.world().createBlock(game::kinds::stone, {game::cellCoord(2), game::cellCoord(row), 0});
    p.settle();
    g.joy(1, 0);
    g.seconds(0.6);  // up against the step
    const float wallFace = game::cellCoord(2) - game::kGrid / 2;
    EXPECT_LT(p.pos().x, wallFace);
    if (height == 1) {
      // Jump while pushing; stop once over the step and stand on it.
      ASSERT_TRUE(g.press("jumpButton"));
      for (int i = 0; i < 60 && p.pos().x < game::cellCoord(2); ++i) g.frame();
      g.joy(0, 0);
      g.seconds(0.6);
      EXPECT_GT(p.pos().x, wallFace);
      EXPECT_NEAR(p.pos().y, game::cellCoord(1) + 0.8f + game::tuning::kPlayerHeight / 2, 0.1f);
      EXPECT_TRUE(p.s().colGroundNow());
    } else {
      for (int tries = 0; tries < 3; ++tries) {
        ASSERT_TRUE(g.press("jumpButton"));
        g.seconds(0.8);
      }
      EXPECT_LT(p.pos().x, wallFace - 0.3f);
    }
  }
}

// A jump pressed on any frame of a run, while the player stands, takes off:
// over the seams between ground blocks and in the frames of running into a
// block at the body or at the head. Each press gets its own world
// so that every frame of the run is the one the jump lands on.
TEST(PlayerMovement, AJumpPressedOnAnyFrameOfARunWhileStandingTakesOff) {
  using game::cellCoord;
  struct Case {
    const char* situation;
    int column, row;  // the block run into (none when row is 0)
    float direction;
  };
  const Case cases[] = {
      {"over the seams of flat ground", 0, 0, 1},
      {"into a one-block step", 2, 1, 1},
      {"into a block at head height, running left", -2, 2, -1},
  };
  constexpr int kFirstPress = 14, kLastPress = 28;  // the run crosses seams and reaches the block
  for (const Case& c : cases) {
    int standingPresses = 0;
    for (int press = kFirstPress; press <= kLastPress; ++press) {
      SCOPED_TRACE(testing::Message() << c.situation << ", pressed on frame " << press << " of the run");
      GameWorld g(1);
      Player p{g};
      if (c.row > 0) g.world().createBlock(game::kinds::stone, {cellCoord(c.column), cellCoord(c.row), 0});
      p.settle();
      const float standingY = p.pos().y;
      g.joy(c.direction, 0);
      g.frames(press);
      if (std::fabs(p.vel().y) > 0.01f || std::fabs(p.pos().y - standingY) > 0.01f) continue;
      ++standingPresses;
      ASSERT_TRUE(g.press("jumpButton"));
      EXPECT_GT(peakHeightAfter(g, p, 12) - standingY, 1.0f) << "at x=" << p.pos().x;
    }
    EXPECT_GE(standingPresses, kLastPress - kFirstPress) << c.situation;
  }
}

// Running off a ledge across a gap to a block of the same height: the drop
// on the way meets that block's top corner. The player must end on top of
// it or down in the gap, never wedged on the corner.
TEST(PlayerMovement, NeverHangsOnABlockCornerAcrossAGap) {
  using game::cellCoord;
  for (int ledge = 1; ledge <= 2; ++ledge)
    for (int gap = 1; gap <= 2; ++gap)
      for (int step = 0; step < 14; ++step) {
        const float startX = 2.6f + 0.1f * float(step);  // anywhere on the ledge
        SCOPED_TRACE(testing::Message() << "ledge " << ledge << " gap " << gap << " start " << startX);
        GameWorld g(1);
        Player p{g};
        p.settle();  // the level is built on the first frame
        for (auto* lucky : g.named("luckyBlock(Clone)")) g.scene().destroy(*lucky);
        for (int row = 1; row <= ledge; ++row) g.world().createBlock(game::kinds::stone, {cellCoord(2), cellCoord(row), 0});
        for (int col = 3; col < 3 + gap; ++col)
          if (auto* soil = g.at("dirt(Clone)", {cellCoord(col), 0})) g.scene().destroy(*soil);
        const int far = 3 + gap;
        g.world().createBlock(game::kinds::stone, {cellCoord(far), cellCoord(ledge), 0});
        g.world().createBlock(game::kinds::stone, {cellCoord(far + 1), cellCoord(ledge + 1), 0});  // stops the run
        p.obj().setPosition({startX, cellCoord(ledge) + 0.8f + game::tuning::kPlayerHeight / 2 + 0.05f, 0});
        g.frames(30);
        g.joy(1, 0);
        g.seconds(1.5);
        const bool hanging = !p.s().colGroundNow() && std::fabs(p.vel().y) < 0.01f;
        EXPECT_FALSE(hanging) << "at " << p.pos().x << ", " << p.pos().y;
      }
}

TEST(PlayerMovement, ThePictureFollowsStandingRunningAndSwinging) {
  GameWorld g(1);
  Player p{g};
  p.settle();
  const auto& poses = p.obj().get<game::StickLook>()->poses;
  auto shown = [&] { return p.obj().get<engine::SpriteRenderer>()->sprite; };
  EXPECT_EQ(shown(), poses[0]);
  g.joy(1, 0);
  std::set<engine::SpritePtr> seen;
  for (int i = 0; i < 30; ++i) {
    g.frame();
    seen.insert(shown());
  }
  EXPECT_EQ(seen, (std::set<engine::SpritePtr>{poses[1], poses[2]}));  // A and B in turn
  g.joy(0, 0);
  g.frame();
  EXPECT_EQ(shown(), poses[0]);
  p.anim().setTrigger("stickAttackSword1");
  g.frame();
  EXPECT_EQ(shown(), poses[3]);
  g.seconds(0.5);  // the swing ends
  EXPECT_EQ(shown(), poses[0]);
}

// Every walking and climbing speed as written, both as the body's velocity
// after a frame and as the distance covered in one second on flat ground.
TEST(PlayerMovement, SpeedsReadAsWrittenOnFlatGround) {
  using game::cellCoord;
  struct Case {
    const char* what;
    // Sets the motion going; returns what moves.
    std::function<engine::GameObject*(GameWorld&, Player&)> start;
    Vec2 velocity;
  };
  auto creature = [](int kind, float dx) {
    return [kind, dx](GameWorld& g, Player& p) {
      return g.world().createBlock(kind, {p.pos().x + dx, cellCoord(1) + 0.4f, 0});
    };
  };
  const Case cases[] = {
      {"run right", [](GameWorld& g, Player& p) { g.joy(1, 0); return &p.obj(); }, {8, 0}},
      {"run left", [](GameWorld& g, Player& p) { g.joy(-1, 0); return &p.obj(); }, {-8, 0}},
      {"climb a ladder",
       [](GameWorld& g, Player& p) {
         g.joy(0, 1);
         return &p.obj();
       },
       {0, 5}},
      {"zombie walking right", creature(game::kinds::zombi, -10), {2, 0}},
      {"creeper walking left", creature(game::kinds::creeper, 10), {-1, 0}},  // measured inside its fuse
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameWorld g(kNoLevel);
    Player p{g};
    g.layFloor(game::kinds::stone, -30, 30);
    const float column = std::round(p.pos().x / game::kGrid);
    for (int row = 1; row <= 12; ++row)
      g.world().createBlock(game::kinds::merdevine, {cellCoord(int(column)), cellCoord(row), 0});
    p.settle();
    engine::GameObject* mover = c.start(g, p);
    ASSERT_NE(mover, nullptr);
    g.seconds(0.25);  // up to speed
    const Vec2 from = mover->position().xy();
    g.seconds(1);  // 60 frames: 50 steps of 0.02 s
    const Vec2 covered = mover->position().xy() - from;
    const Vec2 v = mover->get<engine::Rigidbody>()->velocity();
    // Along the motion exactly; across it (a foot over the seams between
    // blocks) no drift.
    const bool climbing = c.velocity.y != 0;
    EXPECT_NEAR(climbing ? v.y : v.x, climbing ? c.velocity.y : c.velocity.x, 1e-3f);
    EXPECT_NEAR(covered.x, c.velocity.x, 0.02f);
    EXPECT_NEAR(covered.y, c.velocity.y, 0.02f);
  }
}

// A jump cut short at once (a falling item on the head at take-off) ends
// with the foot still on the floor it left: standing there the player is on
// the ground again and can jump, rather than stuck until some other block is
// touched.
TEST(PlayerMovement, AJumpCutShortAtTakeOffLeavesThePlayerOnTheGround) {
  GameWorld g(kNoLevel);
  Player p{g};
  g.layFloor(game::kinds::stone, -30, 30);
  p.settle();
  const float ground = p.pos().y;
  p.s().Jump();
  p.rb().setVelocity({0, 0});  // what stopped the rise, before the body moved
  g.frames(30);
  ASSERT_LT(p.pos().y - ground, 0.3f) << "the foot never left the floor's reach";
  EXPECT_TRUE(p.s().colGroundNow());
  p.s().Jump();
  EXPECT_GT(p.vel().y, 5.f) << "a second press jumps again";
}
