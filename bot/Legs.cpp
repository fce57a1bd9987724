// Following a route: preparing each step (taps that break or build),
// then running, jumping and dropping with the joystick and the jump button.
#include <algorithm>
#include <cmath>

#include "bot/PlayerBot.h"
#include "bot/Tactics.h"

namespace bot {

using namespace tactics;

namespace {

constexpr float kStepUpAt = 0.6f;   // jump this close to the step's edge
constexpr float kTakeOffAt = 0.45f;  // leave this close to a gap's edge
// Jumping from a stand, the feet are over fire's top before the body has
// moved this far: the run force takes over once in the air.
constexpr float kFireLead = 1.25f;
constexpr int kRunUpSpan = 4;       // columns; shorter jumps over gaps need no run-up
constexpr float kRunUpSpeed = 5, kRunUpRoom = 0.85f;  // backs up a little further than this
constexpr double kRunUpTime = 1.0;  // a run-up blocked from behind gives up
constexpr float kCentred = 0.25f;   // over a hole to dig through
constexpr int kLookAhead = 3;       // steps whose blocks may be broken early
constexpr float kScreenMargin = 4;
constexpr int kManyBlocks = 12;
constexpr int kFireSteer = 4;       // columns looked along for a way out of fire
constexpr double kLongestFlight = 1.2;  // seconds; a jump or drop lasts less

bool isBuildingSlot(const Slot& s) {
  return s.building && s.count > 0 &&
         std::find(kNotForBuilding.begin(), kNotForBuilding.end(), s.name) == kNotForBuilding.end();
}

// The column edge a player leaves `from` by, going `dir`.
float edgeX(Cell from, int dir) { return Terrain::centreOf(from).x + float(dir) * kGrid / 2; }

// How far the player slides after letting go: the run stops a frame or two later.
float brakeDistance(float speed) { return std::fabs(speed) * 2.0f / 60 + 0.05f; }

bool inside(Vec2 p, Vec2 lo, Vec2 hi) { return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y; }

}  // namespace

Route PlayerBot::plan(Now& n, const GoalCost& goal, double maxCost, Build build, double fireCost) const {
  RouteLimits limits;
  limits.fireCost = fireCost;
  limits.blocks = build == Build::None ? 0 : build == Build::Owned ? buildingBlocks(n.sight) : kManyBlocks;
  limits.maxCost = maxCost;
  return planRoute(n.terrain, n.feet, goal, limits);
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
  if (!prepare(n, r.steps.front(), true)) return;
  drive(n, r);
}

// Builds and breaks what the step needs; true once it is ready to walk.
// The floor goes in first, so what the breaks drop lands on it.
bool PlayerBot::prepare(Now& n, const Step& s, bool mayWait) {
  if (s.place && !n.terrain.floor(*s.place) && !n.terrain.at(*s.place).occupied) {
    if (mayWait) standStill();
    wantBlocksInHand_ = true;
    if (holdSlot(n, isBuildingSlot)) placeIn(n, *s.place);
    return false;
  }
  // An animal in the way does not move aside: it goes, and leaves its meat.
  for (Cell c : {s.to, s.to.above()})
    if (uint32_t animal = n.terrain.at(c).animal)
      for (const Thing& t : n.sight.things)
        if (t.id == animal && inReach(n, t.centre)) {
          if (mayWait) standStill();
          tapThing(n, t);
          return false;
        }
  for (Cell c : s.breaks) {
    if (!n.terrain.solid(c)) continue;
    if (mayWait) standStill();
    breakCell(n, c);
    return false;
  }
  return true;
}

void PlayerBot::drive(Now& n, const Route& r) {
  const Step& s = r.steps.front();
  const PlayerSight& me = n.sight.player;
  const int d = s.dir();
  switch (s.move) {
    case Move::Walk: {
      // Run through the walk steps that need nothing first; stop at the last.
      size_t last = 0;
      while (last + 1 < r.steps.size() && r.steps[last + 1].move == Move::Walk && r.steps[last + 1].dir() == d &&
             r.steps[last + 1].breaks.empty() && !r.steps[last + 1].place)
        ++last;
      const bool runOn = last + 1 < r.steps.size() && r.steps[last + 1].dir() == d &&
                         r.steps[last + 1].breaks.empty() && !r.steps[last + 1].place &&
                         r.steps[last + 1].move != Move::Dig;
      if (runOn && r.steps[last + 1].move == Move::Jump && overFire(n, r.steps[last + 1]))
        return approach(n, Terrain::centreOf(r.steps[last].to).x);  // fire is jumped from a stand
      if (runOn)
        hands_.joy(float(d), 0);
      else
        approach(n, Terrain::centreOf(r.steps[last].to).x);
      return;
    }
    case Move::StepUp:
      hands_.joy(float(d), 0);
      if (me.onGround && (edgeX(s.from, d) - me.centre.x) * float(d) < kStepUpAt && hands_.press("jumpButton"))
        takeOff(n, s);
      return;
    case Move::Jump: {
      const float ahead = (edgeX(s.from, d) - me.centre.x) * float(d);  // to the first column jumped
      if (overFire(n, s)) {
        // From a stand, far enough back that the feet are up before the body meets the fire.
        const float at = edgeX(s.from, d) - float(d) * kFireLead;
        if (std::fabs(me.centre.x - at) > 0.15f || std::fabs(me.velocity.x) > 0.3f) return approach(n, at);
        hands_.joy(float(d), 0);
        if (me.onGround && hands_.press("jumpButton")) takeOff(n, s);
        return;
      }
      // A long gap wants a full run: back up for it first.
      if (std::abs(s.to.col - s.from.col) >= kRunUpSpan && n.sight.time > runUpSpent_ &&
          me.velocity.x * float(d) < kRunUpSpeed && ahead < kTakeOffAt + kRunUpRoom) {
        runUp_ = RunUp{edgeX(s.from, d) - float(d) * (kTakeOffAt + kRunUpRoom + 0.3f), n.sight.time + kRunUpTime};
        return approach(n, runUp_->x);
      }
      hands_.joy(float(d), 0);
      // The press acts a frame on.
      if (me.onGround && ahead < kTakeOffAt + std::fabs(me.velocity.x) / 60 && hands_.press("jumpButton"))
        takeOff(n, s);
      return;
    }
    case Move::Drop:
      takeOff(n, s);
      continueInAir(n);
      return;
    case Move::Dig: {
      const float cx = Terrain::centreOf(s.from).x;
      if (std::fabs(me.centre.x - cx) > kCentred) return approach(n, cx);
      standStill();
      if (std::fabs(me.velocity.x) < 0.5f) breakCell(n, s.breaks.front());
      return;
    }
  }
}

bool PlayerBot::overFire(const Now& n, const Step& s) const {
  const Cell first = s.from + Cell{s.dir(), 0};
  return n.terrain.at(first).fire || n.terrain.at(first.above()).fire;
}

// Steers a jump or drop to its landing column: the run force works in the air too.
void PlayerBot::takeOff(Now& n, const Step& s) {
  inFlight_ = s;
  inFlightUntil_ = n.sight.time + kLongestFlight;
}

// Thrown up by a knock-back, the legs keep going the way they went.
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
  if (!t.at(below).fire && !t.at(below.above()).fire) return;
  for (int k = 1; k <= kFireSteer; ++k)
    for (int d : {-1, 1}) {
      Cell c{below.col + d * k, below.row};
      Cell feet;
      if (!t.standable(c) && !t.landing(c.above(3), feet)) continue;
      if (t.standable(c)) feet = c;
      if (t.at(feet).fire || t.at(feet.above()).fire) continue;
      return approach(n, Terrain::centreOf(feet).x);
    }
}

void PlayerBot::approach(Now& n, float x) {
  const PlayerSight& me = n.sight.player;
  const float gap = x - me.centre.x;
  if (std::fabs(gap) <= brakeDistance(me.velocity.x))
    standStill();
  else
    hands_.joy(gap > 0 ? 1 : -1, 0);
}

// --- hands on the world ---

bool PlayerBot::inReach(const Now& n, Vec2 target) const {
  return distance(n.sight.player.centre, target) < kReach;
}

bool PlayerBot::breakCell(Now& n, Cell c) {
  const CellState& st = n.terrain.at(c);
  if (!st.solids || !inReach(n, Terrain::centreOf(c))) return false;
  auto at = aim(n, c, st.id, false);
  return at && hands_.tapWorld(*at);
}

bool PlayerBot::placeIn(Now& n, Cell c) {
  if (!inReach(n, Terrain::centreOf(c))) return false;
  auto at = aim(n, c, 0, true);
  return at && hands_.tapWorld(*at);
}

bool PlayerBot::tapThing(Now& n, const Thing& t) {
  if (!inReach(n, t.centre)) return false;
  auto at = aim(n, Terrain::cellOf(t.centre), t.id, false);
  return at && hands_.tapWorld(*at);
}

// A point of the cell that a tap would find the target at (or, placing,
// nothing at all), on screen and clear of the HUD.
std::optional<Vec2> PlayerBot::aim(const Now& n, Cell c, uint32_t target, bool placing) const {
  static constexpr Vec2 kOffsets[] = {{0, 0},      {0.45f, 0},      {-0.45f, 0},     {0, 0.45f},     {0, -0.45f},
                                      {0.5f, 0.5f}, {-0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}};
  const Vec2 centre = Terrain::centreOf(c);
  const Sight& s = n.sight;
  Vec2 meLo, meHi;
  playerBox(s.player, meLo, meHi);
  for (Vec2 off : kOffsets) {
    const Vec2 p = centre + off;
    const Vec2 px = s.toScreen(p);
    if (px.x < kScreenMargin || px.y < kScreenMargin || px.x > s.screen.x - kScreenMargin ||
        px.y > s.screen.y - kScreenMargin || s.uiCovers(px))
      continue;
    if (inside(p, meLo, meHi)) continue;
    // Any block of the cell will do (a cell can hold two); anything else is in the way.
    bool hitsTarget = placing;
    bool blocked = false;
    for (const Thing& t : s.things) {
      if (!inside(p, t.lo, t.hi)) continue;
      const bool ofTheCell = !placing && !t.loose && t.solid && Terrain::cellOf(t.centre) == c;
      if (t.id == target || ofTheCell)
        hitsTarget = true;
      else
        blocked = true;
    }
    if (hitsTarget && !blocked) return p;
  }
  return std::nullopt;
}

}  // namespace bot
