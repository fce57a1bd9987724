#include "bot/PlayerBot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "bot/Tactics.h"

namespace bot {

using namespace tactics;

namespace {

Vec2 standingCentre(Cell feet) { return Terrain::centreOf(feet) + Vec2{0, -kGrid / 2 + kFootDrop}; }

bool isFood(const Slot& s) { return s.food && s.count > 0; }
bool isBuilding(const Slot& s) {
  return s.building && s.count > 0 &&
         std::find(kNotForBuilding.begin(), kNotForBuilding.end(), s.name) == kNotForBuilding.end();
}

bool isFoe(const Thing& t) { return t.kind == ThingKind::Zombie || t.kind == ThingKind::Creeper; }

std::vector<const Thing*> thingsOf(const Sight& s, ThingKind kind) {
  std::vector<const Thing*> out;
  for (const Thing& t : s.things)
    if (t.kind == kind) out.push_back(&t);
  return out;
}

bool touchingFire(const Sight& s) {
  Vec2 lo, hi;
  playerBox(s.player, lo, hi);
  // The contact trigger is narrower than the body and ends at the waist.
  lo.x += 0.15f, hi.x -= 0.15f, hi.y -= kPlayerHalf.y;
  return std::any_of(s.things.begin(), s.things.end(), [&](const Thing& t) {
    return t.kind == ThingKind::Fire && t.lo.x < hi.x && t.hi.x > lo.x && t.lo.y < hi.y && t.hi.y > lo.y;
  });
}

}  // namespace

const PlayerBot::Tactic PlayerBot::kTactics[] = {
    {"keep clear of blasts", &PlayerBot::keepClearOfBlasts},
    {"brace after breaking", &PlayerBot::braceAfterBreaking},
    {"eat when low", &PlayerBot::eatWhenLow},
    {"wait out blasts", &PlayerBot::waitOutBlasts},
    {"break spawners", &PlayerBot::breakSpawners},
    {"fight zombies", &PlayerBot::fightZombies},
    {"pick up what is useful", &PlayerBot::pickUpUseful},
    {"break the next lucky block", &PlayerBot::breakNextLucky},
    {"wait for the last targets", &PlayerBot::waitForLastTargets},
};

std::vector<Input> PlayerBot::decide(const Sight& sight) {
  hands_.beginFrame();
  memory_.see(sight);
  if (verdict_ == Verdict::Playing && !judge(sight)) {
    Now n{sight, Terrain(sight), dangersIn(sight, memory_), {}, false};
    const PlayerSight& me = sight.player;
    n.feet = n.terrain.feetOf(me);
    const float footGap = me.centre.y - kFootDrop - (Terrain::centreOf(n.feet).y - kGrid / 2);
    // Fire throws the player up at every touch: standing in it counts as standing.
    n.settled = (std::fabs(me.velocity.y) < 0.6f && (me.onGround || std::fabs(footGap) < 0.15f) &&
                 n.terrain.floor(n.feet.below())) ||
                (touchingFire(sight) && n.terrain.standable(n.feet));
    if (n.settled) inFlight_.reset();
    wantFoodInHand_ = wantBlocksInHand_ = false;
    for (const Tactic& t : kTactics)
      if ((this->*t.act)(n)) {
        lastTactic_ = t.name;
        break;
      }
    tapAheadInAir(n);
    swingAtWhatComes(n);
    tidyPockets(n);
  }
  return hands_.take();
}

// Settles the verdict once the level is over one way or another.
bool PlayerBot::judge(const Sight& sight) {
  if (sight.player.present) lastPosition_ = sight.player.centre;
  if (sight.finished)
    verdict_ = Verdict::Completed;
  else if (sight.failed || !sight.player.present || !sight.player.live)
    verdict_ = Verdict::Died;
  else if (sight.time > giveUpAfter_)
    verdict_ = Verdict::GaveUp;
  if (verdict_ == Verdict::Playing) return false;
  hands_.markEnd();
  return true;
}

// --- tactics ---

bool PlayerBot::keepClearOfBlasts(Now& n) {
  if (n.dangers.empty()) return false;
  const auto safe = [&](Cell feet) -> std::optional<double> {
    if (!safeSpot(n.terrain, feet, n.dangers, 0.3f)) return std::nullopt;
    return 0.0;
  };
  if (n.settled ? safe(n.feet).has_value() : true) {
    Vec2 lo, hi;
    playerBox(n.sight.player, lo, hi);
    const bool boxClear = std::all_of(n.dangers.begin(), n.dangers.end(),
                                      [&](const Danger& d) { return clearance(lo, hi, d) > 0.2f; });
    if (boxClear) return false;
  }
  // A creeper at arm's length goes down to one swing.
  const Thing* nearCreeper = nullptr;
  for (const Thing* c : thingsOf(n.sight, ThingKind::Creeper)) {
    const Vec2 d = c->centre - n.sight.player.centre;
    if (std::fabs(d.x) < 2.2f && std::fabs(d.y) < 1.5f &&
        (!nearCreeper || std::fabs(d.x) < std::fabs(nearCreeper->centre.x - n.sight.player.centre.x)))
      nearCreeper = c;
  }
  double timeLeft = std::numeric_limits<double>::max();
  for (const Danger& d : n.dangers) timeLeft = std::min(timeLeft, d.soonest);
  if (!n.settled) {
    continueInAir(n);
    return true;
  }
  Route away = plan(n, safe, 6, Build::Owned, kFireInAHurry);
  if (nearCreeper && (!away.found || away.cost > timeLeft * 0.8)) {
    hands_.joy(nearCreeper->centre.x > n.sight.player.centre.x ? 1 : -1, 0);
    return true;
  }
  if (!away.found) {
    // No safe spot at all: get as far out as the time allows.
    away = plan(n, [&](Cell feet) -> std::optional<double> {
      Vec2 lo, hi;
      playerBoxAt(feet, lo, hi);
      float worst = 10;
      for (const Danger& d : n.dangers) worst = std::min(worst, clearance(lo, hi, d));
      return 2.0 * (10 - std::max(worst, -10.f));
    }, std::max(0.3, timeLeft), Build::Owned, kFireInAHurry);
  }
  if (away.found) {
    follow(n, away);
    return true;
  }
  // Nowhere safe in reach: run from the nearest.
  const Danger* nearest = &n.dangers.front();
  for (const Danger& d : n.dangers)
    if (distance(d.from, n.sight.player.centre) < distance(nearest->from, n.sight.player.centre)) nearest = &d;
  hands_.joy(nearest->from.x > n.sight.player.centre.x ? -1 : 1, 0);
  return true;
}

// Right after a lucky block breaks, head for the way out planned before.
bool PlayerBot::braceAfterBreaking(Now& n) {
  if (n.sight.time > braceUntil_ || !braceTo_) return false;
  if (!n.settled) {
    continueInAir(n);
    return true;
  }
  const Cell to = *braceTo_;
  Route r = plan(n, [&](Cell feet) -> std::optional<double> {
    if (feet == to) return 0.0;
    return std::nullopt;
  }, 4, Build::None);
  if (r.found)
    follow(n, r);
  else
    waitHere(n);
  return true;
}

bool PlayerBot::eatWhenLow(Now& n) {
  if (n.sight.player.health >= kEatBelow) return false;
  if (std::none_of(n.sight.slots.begin(), n.sight.slots.end(), isFood)) return false;
  wantFoodInHand_ = true;
  if (!holdSlot(n, isFood)) return true;
  // The eat button shows once food is selected; selecting it again shows it.
  if (n.sight.shown("eatButton"))
    hands_.press("eatButton");
  else if (n.sight.selected < 7)
    hands_.press("invButton" + std::to_string(n.sight.selected + 1));
  return false;  // eating never stops the legs
}

bool PlayerBot::waitOutBlasts(Now& n) {
  if (n.dangers.empty()) return false;
  waitHere(n);
  return true;
}

bool PlayerBot::breakSpawners(Now& n) {
  auto spawners = thingsOf(n.sight, ThingKind::Spawner);
  for (const Thing* s : spawners)
    if (reachTo(n, *s, false)) return true;
  return false;
}

bool PlayerBot::fightZombies(Now& n) {
  auto zombies = thingsOf(n.sight, ThingKind::Zombie);
  if (zombies.empty()) return false;
  if (!n.settled) {
    continueInAir(n);
    return true;
  }
  // Where one stands with a zombie in swing reach.
  Route r = plan(n, [&](Cell feet) -> std::optional<double> {
    const Vec2 me = standingCentre(feet);
    for (const Thing* z : zombies)
      if (std::fabs(z->centre.x - me.x) < kSwingReach && std::fabs(z->centre.y - me.y) < kSwingHeight)
        return 0.0;
    return std::nullopt;
  }, 30);
  if (!r.found) return false;
  if (r.steps.empty()) {
    // Close enough: lean in so the swing touches.
    const Thing* z = zombies.front();
    for (const Thing* o : zombies)
      if (std::fabs(o->centre.x - n.sight.player.centre.x) < std::fabs(z->centre.x - n.sight.player.centre.x)) z = o;
    const float dx = z->centre.x - n.sight.player.centre.x;
    if (std::fabs(dx) > 0.95f)
      hands_.joy(dx > 0 ? 1 : -1, 0);
    else
      standStill();
    return true;
  }
  follow(n, r);
  return true;
}

bool PlayerBot::pickUpUseful(Now& n) {
  if (!n.settled) return false;
  std::vector<const Thing*> wanted;
  for (const Thing& t : n.sight.things)
    if (t.kind == ThingKind::Item && (t.building || t.food) && t.velocity.length() < 1) wanted.push_back(&t);
  if (wanted.empty()) return false;
  const auto cellOfItem = [](const Thing& t) { return Terrain::cellOf(t.centre + Vec2{0, 0.5f}); };
  Route r = plan(n, [&](Cell feet) -> std::optional<double> {
    for (const Thing* t : wanted)
      if (cellOfItem(*t) == feet) return 0.0;
    return std::nullopt;
  }, 3, Build::None);
  if (!r.found) return false;
  if (!r.steps.empty()) {
    follow(n, r);
    return true;
  }
  // In its cell: walk into it.
  for (const Thing* t : wanted)
    if (cellOfItem(*t) == n.feet) {
      approach(n, t->centre.x);
      return std::fabs(t->centre.x - n.sight.player.centre.x) > 0.2f;
    }
  return false;
}

bool PlayerBot::breakNextLucky(Now& n) {
  auto luckies = thingsOf(n.sight, ThingKind::Lucky);
  if (luckies.empty()) return false;
  if (!n.settled) {
    continueInAir(n);
    return true;
  }
  // The nearest by route, counting the way out as part of the cost.
  const Thing* best = nullptr;
  Route bestRoute;
  for (const Thing* l : luckies) {
    Route r = plan(n, [&](Cell feet) -> std::optional<double> {
      if (distance(standingCentre(feet), l->centre) >= kReach) return std::nullopt;
      auto out = escapeCost(n, feet, l->centre);
      return out ? *out : 8.0;
    });
    if (r.found && (!best || r.cost < bestRoute.cost)) best = l, bestRoute = std::move(r);
  }
  if (!best) {
    Route wide = plan(n, [&](Cell feet) -> std::optional<double> {
      for (const Thing* l : luckies)
        if (distance(standingCentre(feet), l->centre) < kReach) return 0.0;
      return std::nullopt;
    }, 60, Build::Unlimited);
    return gatherBlocks(n, wide);
  }
  if (!bestRoute.steps.empty()) {
    follow(n, bestRoute);
    return true;
  }
  // At the spot: clear the way out first, then break it.
  Route out;
  if (escapeCost(n, n.feet, best->centre, &out)) {
    for (const Step& s : out.steps)
      for (Cell c : s.breaks) {
        breakCell(n, c);
        standStill();
        return true;
      }
  }
  // Whatever comes out may land beside the spot: stand still in the middle
  // of the column, clear of the next ones.
  const float middle = Terrain::centreOf(n.feet).x;
  if (std::fabs(n.sight.player.centre.x - middle) > kCentredToBreak) {
    approach(n, middle);
    return true;
  }
  if (std::fabs(n.sight.player.velocity.x) > 0.3f) {
    standStill();
    return true;
  }
  if (tapFromHere(n, *best)) {
    braceUntil_ = n.sight.time + kBraceTime;
    braceTo_ = out.found ? std::optional<Cell>(out.end) : std::nullopt;
  }
  return true;
}

bool PlayerBot::waitForLastTargets(Now& n) {
  waitHere(n);
  return true;
}

// Stays put, unless that is in fire.
void PlayerBot::waitHere(Now& n) {
  if (!n.settled) return continueInAir(n);
  if (touchingFire(n.sight)) {
    Route r = plan(n, [&](Cell feet) -> std::optional<double> {
      if (n.terrain.at(feet).fire || n.terrain.at(feet.above()).fire) return std::nullopt;
      return 0.0;
    }, 6);
    if (r.found) return follow(n, r);
  }
  standStill();
}

// --- reflexes ---

void PlayerBot::swingAtWhatComes(Now& n) {
  if (n.sight.player.attack || !hands_.free()) return;
  // A swing hits what the body touches: boxes about to meet, side by side or stacked.
  Vec2 lo, hi;
  playerBox(n.sight.player, lo, hi);
  const bool near = std::any_of(n.sight.things.begin(), n.sight.things.end(), [&](const Thing& t) {
    return isFoe(t) && t.lo.x < hi.x + kSwingGap.x && t.hi.x > lo.x - kSwingGap.x && t.lo.y < hi.y + kSwingGap.y &&
           t.hi.y > lo.y - kSwingGap.y;
  });
  if (!near) return;
  // Starting a run cancels a swing: swing only once the legs are set.
  const float h = hands_.joystick().x;
  const bool legsSet = h == 0 || (h > 0 && n.sight.player.runningRight) || (h < 0 && n.sight.player.runningLeft);
  if (legsSet) hands_.press("attackButton");
}

// Opens the long inventory to bring what is wanted into the bar, and
// closes it again when nothing more is wanted from it.
void PlayerBot::tidyPockets(Now& n) {
  if (!n.sight.longInventoryShown || !hands_.free()) return;
  const auto inBar = [&](bool (*wanted)(const Slot&)) {
    return std::any_of(n.sight.slots.begin(), n.sight.slots.begin() + 7, wanted);
  };
  bool (*wanted)(const Slot&) = wantFoodInHand_ ? isFood : wantBlocksInHand_ ? isBuilding : nullptr;
  if (!wanted || inBar(wanted)) {
    hands_.press("inventoryButton");
    return;
  }
  int from = -1;
  for (int i = 7; i < int(n.sight.slots.size()); ++i)
    if (wanted(n.sight.slots[size_t(i)])) {
      from = i;
      break;
    }
  int to = 6;
  for (int i = 0; i < 7; ++i) {
    const Slot& s = n.sight.slots[size_t(i)];
    if (s.count == 0 || (!isFood(s) && !isBuilding(s))) {
      to = i;
      break;
    }
  }
  if (from >= 0) hands_.drag("invButton" + std::to_string(from + 1), "invButton" + std::to_string(to + 1));
}

// --- pockets ---

int PlayerBot::buildingBlocks(const Sight& s) const {
  int n = 0;
  for (const Slot& slot : s.slots)
    if (isBuilding(slot)) n += slot.count;
  return n;
}

// Gets a slot that `wanted` likes selected: true once it is.
bool PlayerBot::holdSlot(Now& n, bool (*wanted)(const Slot&)) {
  const auto& slots = n.sight.slots;
  if (n.sight.selected >= 0 && size_t(n.sight.selected) < slots.size() && wanted(slots[size_t(n.sight.selected)]))
    return true;
  for (int i = 0; i < 7 && size_t(i) < slots.size(); ++i)
    if (wanted(slots[size_t(i)])) {
      if (!n.sight.longInventoryShown) hands_.press("invButton" + std::to_string(i + 1));
      return false;
    }
  // Only in the long inventory: open it; tidyPockets brings it over.
  if (!n.sight.longInventoryShown) hands_.press("inventoryButton");
  return false;
}

// --- lucky blocks ---

// How quickly one gets from `spot` to where a blast at the lucky block
// would miss; the route out is kept when asked for.
std::optional<double> PlayerBot::escapeCost(Now& n, Cell spot, Vec2 lucky, Route* out) {
  const std::vector<Danger> what{{0, ThingKind::Tnt, lucky, lucky, kLuckyCaution - kBlastMargin, 0, 0}};
  const auto safe = [&](Cell feet) -> std::optional<double> {
    if (!safeSpot(n.terrain, feet, what, kBlastMargin)) return std::nullopt;
    return 0.0;
  };
  RouteLimits limits;
  limits.maxCost = kEscapeBudget;
  limits.mayBreak = false;
  Route r = planRoute(n.terrain, spot, safe, limits);
  if (!r.found) {
    // Blocks in the way may be cleared first, if they are in reach from the spot.
    limits.mayBreak = true;
    limits.maxCost = kEscapeBudget + 1.5;
    r = planRoute(n.terrain, spot, safe, limits);
    for (const Step& s : r.steps)
      for (Cell c : s.breaks)
        if (distance(standingCentre(spot), Terrain::centreOf(c)) >= kReach) r.found = false;
  }
  if (!r.found) return std::nullopt;
  const double cost = r.cost;
  if (out) *out = std::move(r);
  return 0.3 * cost;
}

// The route wants more blocks than the pockets hold: break one that
// nothing stands on and pick it up.
bool PlayerBot::gatherBlocks(Now& n, const Route& wanted) {
  if (!wanted.found) return false;
  std::vector<Cell> routeFloors{n.feet.below()};
  for (const Step& s : wanted.steps) routeFloors.push_back(s.to.below());
  struct Candidate {
    Cell cell;
    uint32_t id;
    double penalty;
  };
  std::vector<Candidate> candidates;
  for (const Thing& t : n.sight.things) {
    const Cell c = Terrain::cellOf(t.centre);
    const CellState& st = n.terrain.at(c);
    if (t.loose || !st.building || !st.breakable || st.id != t.id) continue;
    if (std::find(routeFloors.begin(), routeFloors.end(), c) != routeFloors.end()) continue;
    bool lands = false;
    for (int k = 1; k <= kLongestFall && !lands; ++k) lands = n.terrain.floor(c.below(k));
    if (!lands) continue;
    const bool isFloor = n.terrain.open(c.above()) && n.terrain.open(c.above(2));
    candidates.push_back({c, t.id, isFloor ? 1.0 : 0.0});
  }
  if (candidates.empty()) return false;
  Route r = plan(n, [&](Cell feet) -> std::optional<double> {
    std::optional<double> best;
    for (const Candidate& c : candidates)
      if (distance(standingCentre(feet), Terrain::centreOf(c.cell)) < kReach && (!best || c.penalty < *best))
        best = c.penalty;
    return best;
  }, 30);
  if (!r.found) return false;
  if (!r.steps.empty()) {
    follow(n, r);
    return true;
  }
  standStill();
  const Candidate* pick = nullptr;
  for (const Candidate& c : candidates)
    if (distance(n.sight.player.centre, Terrain::centreOf(c.cell)) < kReach && (!pick || c.penalty < pick->penalty))
      pick = &c;
  if (pick) breakCell(n, pick->cell);
  return true;
}

// Goes to where `t` is in reach and taps it.
bool PlayerBot::reachTo(Now& n, const Thing& t, bool withEscape) {
  if (!n.settled) {
    continueInAir(n);
    return true;
  }
  Route r = plan(n, [&](Cell feet) -> std::optional<double> {
    if (distance(standingCentre(feet), t.centre) >= kReach) return std::nullopt;
    if (!withEscape) return 0.0;
    auto e = escapeCost(n, feet, t.centre);
    return e ? *e : 8.0;
  });
  if (!r.found) return false;
  if (!r.steps.empty()) {
    follow(n, r);
    return true;
  }
  tapFromHere(n, t);
  return true;
}

// At a spot with `t` in reach from the middle of it: taps, or steps in until it is.
bool PlayerBot::tapFromHere(Now& n, const Thing& t) {
  if (!inReach(n, t.centre)) {
    approach(n, Terrain::centreOf(n.feet).x);
    return false;
  }
  standStill();
  return tapThing(n, t);
}

}  // namespace bot
