// Following a route: preparing each step (taps that break or build),
// then running, jumping and dropping with the joystick and the jump button.
#include <algorithm>
#include <cmath>

#include "bot/PlayerBot.h"
#include "bot/Reading.h"

namespace bot {

using namespace tactics;

namespace {

constexpr float kStepUpAt = 0.6f;   // jump this close to the step's edge
constexpr float kTakeOffAt = 0.45f;  // leave this close to a gap's edge
// Jumping from a stand, the feet are over fire's top before the body has
// moved this far: the run force takes over once in the air.
constexpr float kFireLead = 1.25f;
constexpr float kClearOfFire = 0.4f;  // centre to a fire's edge: the body's half width and a little
constexpr int kRunUpSpan = 4;       // columns; shorter jumps over gaps need no run-up
constexpr float kRunUpSpeed = 5, kRunUpRoom = 0.85f;  // backs up a little further than this
constexpr double kRunUpTime = 1.0;  // a run-up blocked from behind gives up
constexpr float kCentred = 0.25f;   // over a hole to dig through
constexpr int kLookAhead = 3;       // steps whose blocks may be broken early
constexpr int kFireSteer = 4;       // columns looked along for a way out of fire
constexpr double kLongestFlight = 1.2;  // seconds; a jump or drop lasts less
constexpr double kGroundless = 0.25;    // seconds on the feet without ground before looking for it

// The column edge a player leaves `from` by, going `dir`.
float edgeX(Cell from, int dir) { return Terrain::centreOf(from).x + float(dir) * kGrid / 2; }

// How far the player slides after letting go: the run stops a frame or two later.
float brakeDistance(float speed) { return std::fabs(speed) * 2.0f / 60 + 0.05f; }

}  // namespace

Route PlayerBot::plan(Now& n, const GoalCost& goal, double maxCost, Build build, double fireCost,
                      const std::vector<Vec2>* near) {
  RouteLimits limits;
  limits.fireCost = fireCost;
  limits.toward = near;
  limits.reach = kReach;
  limits.blocks = build == Build::None ? 0 : build == Build::Owned ? buildingBlocks(n.sight) : kMostBlocksPlanned;
  limits.maxCost = maxCost;
  return planner_.plan(n.terrain, n.feet, goal, limits);
}

// In the air the legs cannot change course, but the hands can still clear the way.
void PlayerBot::tapAheadInAir(Now& n) {
  if (n.settled || !lastRoute_) return;
  for (const Step& s : lastRoute_->steps)
    for (Cell c : s.breaks)
      if (n.terrain.solid(c) && inReach(n, Terrain::centreOf(c)) && breakCell(n, c)) return;
}

void PlayerBot::follow(Now& n, const Route& r) {
  lastRoute_ = r;
  // Backing up for a run-up goes on until there (or against a wall), whatever
  // the route says; then the jump goes from where the run-up ended.
  const bool blocked = runUp_ && std::fabs(n.sight.player.velocity.x) < 0.1f && hands_.joystick().x != 0;
  if (runUp_ && (blocked || n.sight.time > runUp_->until ||
                 std::fabs(runUp_->x - n.sight.player.centre.x) <= brakeDistance(n.sight.player.velocity.x))) {
    runUp_.reset();
    runUpSpent_ = n.sight.time + kRunUpTime;
  }
  if (runUp_) return approach(n, runUp_->x);
  if (r.steps.empty()) return standStill();
  // Blocks a little way ahead can go while the legs keep moving.
  for (int i = 1; i < std::min<int>(kLookAhead, int(r.steps.size())); ++i)
    for (Cell c : r.steps[size_t(i)].breaks)
      if (inReach(n, Terrain::centreOf(c)) && breakCell(n, c)) break;
  if (!prepare(n, r.steps.front())) return;
  drive(n, r);
}

// Builds and breaks what the step needs; true once it is ready to walk.
// The floor goes in first, so what the breaks drop lands on it.
bool PlayerBot::prepare(Now& n, const Step& s) {
  if (s.place && !n.terrain.floor(*s.place) && !n.terrain.at(*s.place).occupied) {
    standStill();
    wantBlocksInHand_ = true;
    if (holdSlot(n, isBuilding)) placeIn(n, *s.place);
    return false;
  }
  // An animal in the way does not move aside: it goes, and leaves its meat.
  for (Cell c : {s.to, s.to.above()})
    if (uint32_t animal = n.terrain.at(c).animal)
      if (const Thing* t = thingWithId(n.sight, animal); t && inReach(n, t->centre)) {
        standStill();
        tapThing(n, *t);
        return false;
      }
  for (Cell c : s.breaks) {
    if (!n.terrain.solid(c)) continue;
    // The route was planned with taps from the middle of the column.
    if (!inReach(n, Terrain::centreOf(c))) {
      approach(n, Terrain::centreOf(s.from).x);
      return false;
    }
    standStill();
    breakCell(n, c);
    return false;
  }
  return true;
}

void PlayerBot::drive(Now& n, const Route& r) {
  const Step& s = r.steps.front();
  switch (s.move) {
    case Move::Walk: return walkOn(n, r);
    case Move::StepUp: return stepUp(n, s);
    case Move::Jump: return jumpAcross(n, s);
    case Move::Drop:
      takeOff(n, s);
      return continueInAir(n);
    case Move::Dig: return digDown(n, s);
  }
}

// Runs through the walk steps that need nothing first and stops at the
// last, unless what follows goes on the same way at a run.
void PlayerBot::walkOn(Now& n, const Route& r) {
  const int d = r.steps.front().dir();
  const auto plainAhead = [&](size_t i) {
    return i < r.steps.size() && r.steps[i].dir() == d && r.steps[i].breaks.empty() && !r.steps[i].place;
  };
  size_t last = 0;
  while (plainAhead(last + 1) && r.steps[last + 1].move == Move::Walk) ++last;
  const Step* next = plainAhead(last + 1) ? &r.steps[last + 1] : nullptr;
  const bool runOn = next && next->move != Move::Dig && !(next->move == Move::Jump && overFire(n, *next));
  if (runOn)
    run(n, d);
  else
    approach(n, Terrain::centreOf(r.steps[last].to).x);  // fire is jumped from a stand
}

void PlayerBot::stepUp(Now& n, const Step& s) {
  const PlayerSight& me = n.sight.player;
  const int d = s.dir();
  if (findGroundAgain(n, d)) return;
  run(n, d);
  if (me.onGround && (edgeX(s.from, d) - me.centre.x) * float(d) < kStepUpAt && press(n, "jumpButton"))
    takeOff(n, s);
}

void PlayerBot::jumpAcross(Now& n, const Step& s) {
  const PlayerSight& me = n.sight.player;
  const int d = s.dir();
  if (findGroundAgain(n, d)) return;
  const float ahead = (edgeX(s.from, d) - me.centre.x) * float(d);  // to the first column jumped
  if (overFire(n, s)) {
    // From a stand, far enough back that the feet are up before the body meets the fire.
    float at = edgeX(s.from, d) - float(d) * kFireLead;
    // Fire behind as well (a gap of one column between fires): no further back than clear of it.
    if (fireIn(n.terrain, s.from + Cell{-d, 0})) {
      const float clear = edgeX(s.from, -d) + float(d) * kClearOfFire;
      at = d > 0 ? std::max(at, clear) : std::min(at, clear);
    }
    if (std::fabs(me.centre.x - at) > 0.15f || std::fabs(me.velocity.x) > kStill) return approach(n, at);
    run(n, d);
    if (me.onGround && press(n, "jumpButton")) takeOff(n, s);
    return;
  }
  // A long gap wants a full run: back up for it first.
  if (std::abs(s.to.col - s.from.col) >= kRunUpSpan && n.sight.time > runUpSpent_ &&
      me.velocity.x * float(d) < kRunUpSpeed && ahead < kTakeOffAt + kRunUpRoom) {
    runUp_ = RunUp{edgeX(s.from, d) - float(d) * (kTakeOffAt + kRunUpRoom + 0.3f), n.sight.time + kRunUpTime};
    return approach(n, runUp_->x);
  }
  run(n, d);
  // The press acts a frame on.
  if (me.onGround && ahead < kTakeOffAt + std::fabs(me.velocity.x) / 60 && press(n, "jumpButton"))
    takeOff(n, s);
}

// A jump cut short (an item falling on the head, say) leaves the player on its
// feet but off the ground until they meet a block anew, and no jump goes
// until then: the floor of a column beside, walked onto, is such a block. In
// a hole one column wide a wall goes first, the one the jump was for if it can.
bool PlayerBot::findGroundAgain(Now& n, int dir) {
  if (groundlessSince_ < 0 || n.sight.time - groundlessSince_ < kGroundless) return false;
  const Terrain& t = n.terrain;
  for (int d : {dir, -dir}) {
    const Cell side = n.feet + Cell{d, 0};
    if (t.standable(side) && !fireIn(t, side) && !t.at(side.below()).hurts) {
      approach(n, Terrain::centreOf(side).x);
      return true;
    }
  }
  for (int d : {dir, -dir}) {
    const Cell wall = n.feet + Cell{d, 0};
    if (!t.solid(wall) || !t.at(wall).breakable || !t.floor(wall.below())) continue;
    standStill();
    breakCell(n, wall);
    return true;
  }
  return false;
}

// Over the middle of the hole to be, still, then the floor goes.
void PlayerBot::digDown(Now& n, const Step& s) {
  const float cx = Terrain::centreOf(s.from).x;
  if (std::fabs(n.sight.player.centre.x - cx) > kCentred) return approach(n, cx);
  standStill();
  if (std::fabs(n.sight.player.velocity.x) < kStill) breakCell(n, s.breaks.front());
}

bool PlayerBot::overFire(const Now& n, const Step& s) const { return fireIn(n.terrain, s.from + Cell{s.dir(), 0}); }

// A jump or drop under way is steered to its landing column (the run force
// works in the air too) for as long as such a flight lasts.
void PlayerBot::takeOff(Now& n, const Step& s) {
  inFlight_ = s;
  inFlightUntil_ = n.sight.time + kLongestFlight;
}

// Otherwise, thrown up by a knock-back, the legs keep going the way they went.
void PlayerBot::continueInAir(Now& n) {
  if (inFlight_ && n.sight.time > inFlightUntil_) inFlight_.reset();
  if (inFlight_) return approach(n, Terrain::centreOf(inFlight_->to).x);
  steerOffFire(n);
}

// Thrown up out of fire, it would fall back in: steer for the nearest
// column beside it that stands clear of fire.
void PlayerBot::steerOffFire(Now& n) {
  const Terrain& t = n.terrain;
  Cell below = n.feet;
  while (below.row > t.lowestRow() && t.open(below) && !t.at(below).fire) below = below.below();
  // Over a clear column with the body's edge in the fire beside it, each
  // touch throws it up again on the spot: into the middle of the column.
  // Thrown over a clear column between fires, the legs would carry it on
  // into the next one: down into this one.
  if (!fireIn(t, below)) {
    const Cell feet = t.open(below) ? below : below.above();
    if (pushOnIntoFire(n, feet)) return;
    const bool fireBeside = fireIn(t, feet + Cell{-1, 0}) || fireIn(t, feet + Cell{1, 0});
    if (touchingFire(n.sight) || fireBeside) approach(n, Terrain::centreOf(below).x);
    return;
  }
  for (int k = 1; k <= kFireSteer; ++k)
    for (int d : {-1, 1}) {
      const Cell c{below.col + d * k, below.row};
      Cell feet = c;
      if (!t.standable(c) && !t.landing(c.above(3), feet)) continue;
      if (!fireIn(t, feet)) return approach(n, Terrain::centreOf(feet).x);
    }
}

// Thrown back by the fire the route walks into: the touch that threw it
// leaves a moment in which fire does nothing, to push on through.
bool PlayerBot::pushOnIntoFire(Now& n, Cell feet) {
  if (!lastRoute_ || lastRoute_->steps.empty()) return false;
  const Step& s = lastRoute_->steps.front();
  if (s.move != Move::Walk || s.from.col != feet.col || !fireIn(n.terrain, s.to)) return false;
  run(n, s.dir());
  return true;
}

// Turning at a run: letting go stops a player on its feet dead, while the
// stick the other way only slows it down (over an edge, say): stop first.
void PlayerBot::run(Now& n, int dir) {
  if (n.settled && n.sight.player.velocity.x * float(dir) < -kStill) return standStill();
  hands_.joy(float(dir), 0);
}

void PlayerBot::approach(Now& n, float x) {
  const PlayerSight& me = n.sight.player;
  const float gap = x - me.centre.x;
  if (std::fabs(gap) <= brakeDistance(me.velocity.x))
    standStill();
  else
    run(n, gap > 0 ? 1 : -1);
}

}  // namespace bot
