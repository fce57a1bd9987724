// The camera's approach to the player and the sky it carries along.
#include <gtest/gtest.h>

#include <string>

#include "platform/Physics.h"
#include "platform/Render.h"
#include "player/cameraFollow.h"
#include "support/GameFixture.h"

using engine::GameObject;
using engine::Vec3;
using testsupport::GameWorld;

namespace {

// Runs the real game world and measures, frame by frame, how the camera closes on a resting player
// and where the clouds, background and sun are put. The tests build a GameWorld, wrap it in this
// Rig and let the player settle, so that the gap changes only by the camera's own step. The Rig
// keeps just a reference and looks objects up again on each call, so the world must outlive it and
// the object asked for must still exist.
struct Rig {
  GameWorld& g;
  GameObject& cam() { return *g.scene().mainCamera(); }
  game::cameraFollow& follow() { return *cam().get<game::cameraFollow>(); }
  GameObject& player() { return g.player()->gameObject(); }
  GameObject& clouds() { return *g.scene().findAny("oblaciGroup"); }
  GameObject& bg() { return *g.world().bg.get(); }
  GameObject& sun() { return *g.scene().findAny("sun"); }
};

void expectAt(GameObject& o, Vec3 want) {
  SCOPED_TRACE(o.name());
  Vec3 p = o.position();
  EXPECT_NEAR(p.x, want.x, 1e-4f);
  EXPECT_NEAR(p.y, want.y, 1e-4f);
  EXPECT_NEAR(p.z, want.z, 1e-4f);
}

// A player standing still, so every frame's step is plain arithmetic.
void standStill(GameWorld& g) {
  // The body must have fallen asleep, or gravity would move the player between frames. A failed
  // ASSERT leaves only this helper, not the test that called it.
  g.seconds(1.5);
  ASSERT_FALSE(g.player()->gameObject().get<engine::Rigidbody>()->awake());
}

}  // namespace

TEST(CameraFollow, ClosesATwentiethOfTheWidthAndAnEighthOfTheHeightEachFrame) {
  struct Case {
    float dx, dy;  // player minus camera
  };
  const Case cases[] = {{20, 0}, {-20, 0}, {0, 8}, {0, -8}, {10, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
    GameWorld g(1);
    Rig r{g};
    standStill(g);
    const Vec3 p = r.player().position();
    // The depth starts at 3, away from the expected -10, so the first frame also shows the camera
    // being put back to its own depth.
    r.cam().setLocalPosition({p.x - c.dx, p.y - c.dy, 3});
    float gapX = c.dx, gapY = c.dy;
    for (int frame = 0; frame < 3; ++frame) {
      const Vec3 before = r.cam().position();
      g.frame();
      // The sky goes where the camera stood when the frame began.
      expectAt(r.clouds(), {before.x, before.y, 405});
      expectAt(r.bg(), {before.x, before.y, 0});
      expectAt(r.sun(), {before.x, before.y + 5, 0});
      // A gap of 20 across gives a step of 1, then 19 / 20 = 0.95; a gap of 8 in height gives 1,
      // then 7 / 8 = 0.875.
      const float stepX = gapX / 20, stepY = gapY * 0.125f;
      expectAt(r.cam(), {before.x + stepX, before.y + stepY, -10});
      gapX -= stepX;
      gapY -= stepY;
    }
  }
}

TEST(CameraFollow, TwentyUnitsAheadMovesOneThenNinetyFiveHundredths) {
  GameWorld g(1);
  Rig r{g};
  standStill(g);
  const Vec3 p = r.player().position();
  r.cam().setLocalPosition({p.x - 20, p.y, -10});
  g.frame();
  EXPECT_NEAR(r.cam().position().x, p.x - 19, 1e-4f);
  g.frame();
  EXPECT_NEAR(r.cam().position().x, p.x - 18.05f, 1e-4f);
}

TEST(CameraFollow, StoppedOrWithoutAPlayerTheCameraStaysAndStillCarriesTheSky) {
  for (bool removePlayer : {false, true}) {
    SCOPED_TRACE(removePlayer ? "player gone" : "follow off");
    GameWorld g(1);
    Rig r{g};
    standStill(g);
    // Copied now, because r.player() cannot be used once the player is destroyed below.
    const Vec3 p = r.player().position();
    if (removePlayer)
      g.scene().destroy(r.player());
    else
      r.follow().follow = false;
    // Off the player in both directions and at depth -4, so a single step of following would show
    // in x, y or z.
    const Vec3 still{p.x - 6, p.y + 2, -4};
    r.cam().setLocalPosition(still);
    g.frames(5);
    expectAt(r.cam(), still);  // not even the depth is touched
    expectAt(r.clouds(), {still.x, still.y, 405});
    expectAt(r.bg(), {still.x, still.y, 0});
    expectAt(r.sun(), {still.x, still.y + 5, 0});
  }
}

TEST(CameraFollow, SceneWiresTheSkyAndFollowsFromTheStart) {
  GameWorld g(1);
  Rig r{g};
  game::cameraFollow& f = r.follow();
  EXPECT_TRUE(f.follow);
  EXPECT_EQ(f.player.get(), &r.player());
  EXPECT_EQ(f.sun.get(), &r.sun());
  EXPECT_EQ(f.oblaciGroup.get(), &r.clouds());
  ASSERT_NE(f.moon.get(), nullptr);
  EXPECT_EQ(f.moon->name(), "moon");
}

// However tall the window, a player standing at the camera sees past the
// end of its reach on both sides (level 1's lucky block, four cells away,
// stays on the picture), and the sky covers the whole view.
TEST(CameraFollow, EveryWindowShapeShowsReachAndABlockMoreOnBothSidesUnderSky) {
  for (engine::Vec2 screen :
       {engine::Vec2{1280, 720}, {720, 1280}, {900, 900}, {1024, 768}, {1080, 2520}, {844, 390}, {2560, 1080}}) {
    SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
    testsupport::WorldSetup setup;
    setup.screen = screen;
    GameWorld g(1, {}, 1, "Staza1", setup);
    Rig r{g};
    standStill(g);
    const engine::Vec2 left = g.engine().screenToWorld({0, screen.y / 2});
    const engine::Vec2 right = g.engine().screenToWorld({screen.x, screen.y / 2});
    const float px = r.player().position().x;
    EXPECT_GE(px - left.x, 4.0f + 1.6f);
    EXPECT_GE(right.x - px, 4.0f + 1.6f);
    // The block's centre plus half its 1.6 width: its right edge is at 7.2.
    const float luckyRightEdge = 6.4f + 0.8f;
    EXPECT_GE(right.x, luckyRightEdge - 0.01f);
    const auto* sky = r.bg().get<engine::SpriteRenderer>();
    // Screen y grows downwards and world y upwards, so screen row 0 gives the larger world value.
    const float top = g.engine().screenToWorld({0, 0}).y, bottom = g.engine().screenToWorld({0, screen.y}).y;
    EXPECT_GE(r.bg().position().y + sky->drawSize.y / 2, top);
    EXPECT_LE(r.bg().position().y - sky->drawSize.y / 2, bottom);
  }
}
