// Lucky blocks: getting within reach of the next one (with a way out in
// case it lets something loose that goes off), gathering blocks when the
// way there needs more than the pockets hold, and picking up what drops.
#include <algorithm>
#include <cmath>

#include "bot/PlayerBot.h"
#include "bot/Reading.h"

namespace bot {

using namespace tactics;

namespace {

using LuckyKeys = std::vector<std::pair<uint32_t, Vec2>>;

bool sameLuckies(const LuckyKeys& keys, const std::vector<const Thing*>& luckies) {
  return std::equal(keys.begin(), keys.end(), luckies.begin(), luckies.end(),
                    [](const auto& k, const Thing* l) { return k.first == l->id && k.second == l->centre; });
}

void keepLuckies(LuckyKeys& keys, const std::vector<const Thing*>& luckies) {
  keys.clear();
  for (const Thing* l : luckies) keys.push_back({l->id, l->centre});
}

const std::vector<Vec2>& centresOf(const std::vector<const Thing*>& luckies, std::vector<Vec2>& out) {
  out.clear();
  for (const Thing* l : luckies) out.push_back(l->centre);
  return out;
}

}  // namespace

bool PlayerBot::breakNextLucky(Now& n) {
  const auto& luckies = ofKind(n, ThingKind::Lucky);
  if (luckies.empty()) return false;
  if (flying(n)) return true;
  const Target best = routeToBreak(n, luckies);
  if (!best.lucky) return gatherFor(n, luckies);
  // Every touch of fire costs health: if blocks would make a way through
  // less of it, gathering them is worth the detour.
  if (const int fires = firesOn(n, *best.route); fires > 0 && gatherFor(n, luckies, fires)) return true;
  if (!best.route->steps.empty()) {
    follow(n, *best.route);
    return true;
  }
  breakFromHere(n, *best.lucky);
  return true;
}

// The lucky block in reach from `spot` whose way out from there is the
// quickest (the first of them on a tie), with that way's cost.
const Thing* PlayerBot::luckyToBreakFrom(Now& n, Cell spot, const std::vector<const Thing*>& luckies, double* cost) {
  const Thing* pick = nullptr;
  double least = 0;
  for (const Thing* l : luckies) {
    if (distance(standingCentre(spot), l->centre) >= kReach) continue;
    const double c = escapeCost(n, spot, l->centre).value_or(kNoEscapeCost);
    if (!pick || c < least) pick = l, least = c;
  }
  if (cost) *cost = least;
  return pick;
}

// To a spot in reach of the nearest lucky block by route, counting the way
// out from there as part of the cost. Planned again only when the grid, the
// blocks at hand or the lucky blocks change, or the feet leave the route:
// nothing else goes into it.
PlayerBot::Target PlayerBot::routeToBreak(Now& n, const std::vector<const Thing*>& luckies) {
  ToBreak& k = toBreak_;
  const int blocks = buildingBlocks(n.sight);
  const bool same = k.over == n.terrain.version() && k.blocks == blocks && sameLuckies(k.luckies, luckies) &&
                    (k.feet == n.feet || k.route.walkedTo(n.feet));
  if (!same) {
    k.over = n.terrain.version(), k.feet = n.feet, k.blocks = blocks;
    keepLuckies(k.luckies, luckies);
    k.route = plan(n, [&](Cell feet) -> std::optional<double> {
      double cost = 0;
      if (!luckyToBreakFrom(n, feet, luckies, &cost)) return std::nullopt;
      return cost;
    }, 60, Build::Owned, 0, &centresOf(luckies, luckyCentres_));
    const Thing* lucky = k.route.found ? luckyToBreakFrom(n, k.route.end, luckies) : nullptr;
    k.lucky = lucky ? lucky->id : 0;
  }
  k.feet = n.feet;
  for (const Thing* l : luckies)
    if (l->id == k.lucky) return {l, &k.route};
  return {};
}

// The route to any of them if blocks were no object: what to gather for.
Route PlayerBot::routeWithBlocksToSpare(Now& n, const std::vector<const Thing*>& luckies) {
  return plan(n, [&](Cell feet) -> std::optional<double> {
    for (const Thing* l : luckies)
      if (distance(standingCentre(feet), l->centre) < kReach) return 0.0;
    return std::nullopt;
  }, 60, Build::Unlimited, 0, &centresOf(luckies, luckyCentres_));
}

// At the spot: clear the way out first, stand still in the middle of the
// column (whatever comes out may land beside it, and pushes the shortest way
// off a still body), then break it and brace.
void PlayerBot::breakFromHere(Now& n, const Thing& lucky) {
  Route out;
  const float middle = Terrain::centreOf(n.feet).x;
  if (escapeCost(n, n.feet, lucky.centre, &out))
    for (const Step& s : out.steps)
      for (Cell c : s.breaks) return clearWayOut(n, c, middle);
  if (std::fabs(n.sight.player.centre.x - middle) > kCentredToBreak) return approach(n, middle);
  if (std::fabs(n.sight.player.velocity.x) > kStill) return standStill();
  if (tapFromHere(n, lucky)) {
    braceUntil_ = n.sight.time + kBraceTime;
    braceTo_ = out.found ? std::optional<Cell>(out.end) : std::nullopt;
  }
}

// The way out was found with taps from the middle of the spot: a block out
// of reach from off the middle is broken from there.
void PlayerBot::clearWayOut(Now& n, Cell c, float middle) {
  if (!inReach(n, Terrain::centreOf(c)) && std::fabs(n.sight.player.centre.x - middle) > kCentredToClear)
    return approach(n, middle);
  standStill();
  breakCell(n, c);
}

// How quickly one gets from `spot` to where a blast at the lucky block
// would miss; the route out is kept when asked for.
std::optional<double> PlayerBot::escapeCost(Now& n, Cell spot, Vec2 lucky, Route* out) {
  if (!out)
    if (auto known = escapes_.find({spot, lucky}); known != escapes_.end()) return known->second;
  const Danger blast[] = {{0, ThingKind::Tnt, lucky, lucky, kLuckyCaution - kBlastMargin, 0, 0}};
  const auto safe = [&](Cell feet) -> std::optional<double> {
    if (!safeSpot(n.terrain, feet, blast, kBlastMargin)) return std::nullopt;
    return 0.0;
  };
  RouteLimits limits;
  limits.maxCost = kEscapeBudget;
  limits.mayBreak = false;
  Route r = escapePlanner_.plan(n.terrain, spot, safe, limits);
  if (!r.found) {
    // Blocks in the way may be cleared first, if they are in reach from the spot.
    limits.mayBreak = true;
    limits.maxCost = kEscapeBudget + kEscapeClearing;
    r = escapePlanner_.plan(n.terrain, spot, safe, limits);
    for (const Step& s : r.steps)
      for (Cell c : s.breaks)
        if (distance(standingCentre(spot), Terrain::centreOf(c)) >= kReach) r.found = false;
  }
  const std::optional<double> cost = r.found ? std::optional<double>(kEscapeWeight * r.cost) : std::nullopt;
  if (!out) escapes_.emplace(Escape{spot, lucky}, cost);
  if (out && r.found) *out = std::move(r);
  return cost;
}

// The spare block in reach from `from` that costs the least to break.
const PlayerBot::Spare* PlayerBot::bestSpare(const std::vector<Spare>& spares, Vec2 from) {
  const Spare* pick = nullptr;
  for (const Spare& s : spares)
    if (distance(from, Terrain::centreOf(s.cell)) < kReach && (!pick || s.penalty < pick->penalty)) pick = &s;
  return pick;
}

// Blocks of building stuff that may be broken for their drop: not a floor
// of the route wanted, with floor below for the drop to land on.
std::vector<PlayerBot::Spare> PlayerBot::spareBlocks(const Now& n, const Route& wanted) const {
  std::vector<Cell> routeFloors{n.feet.below()};
  for (const Step& s : wanted.steps) routeFloors.push_back(s.to.below());
  std::vector<Spare> out;
  for (const Thing& t : n.sight.things) {
    const Cell c = Terrain::cellOf(t.centre);
    const CellState& st = n.terrain.at(c);
    if (t.loose || !st.building || !st.breakable || st.id != t.id) continue;
    if (n.terrain.at(c.above()).fire) continue;  // the fire on it would come down into the way
    if (std::find(routeFloors.begin(), routeFloors.end(), c) != routeFloors.end()) continue;
    bool lands = false;
    for (int k = 1; k <= kLongestFall && !lands; ++k) lands = n.terrain.floor(c.below(k));
    if (!lands) continue;
    const bool somebodysFloor = n.terrain.open(c.above()) && n.terrain.open(c.above(2));
    out.push_back({c, somebodysFloor ? kStandingOnPenalty : 0.0});
  }
  return out;
}

// No lucky block is in reach with the blocks at hand: gather for the way
// to one. Planned again only when the grid, the feet, the blocks at hand or
// the lucky blocks change.
bool PlayerBot::gatherFor(Now& n, const std::vector<const Thing*>& luckies, int firesToBeat) {
  ToGather& k = toGather_;
  const int blocks = buildingBlocks(n.sight);
  const bool same = k.over == n.terrain.version() && k.feet == n.feet && k.blocks == blocks &&
                    sameLuckies(k.luckies, luckies);
  if (!same) {
    k.over = n.terrain.version(), k.feet = n.feet, k.blocks = blocks;
    keepLuckies(k.luckies, luckies);
    k.wanted = routeWithBlocksToSpare(n, luckies);
    k.spares = k.wanted.found ? spareBlocks(n, k.wanted) : std::vector<Spare>{};
    k.gather = k.wanted.found ? routeToGather(n, k.spares) : Route{};
  }
  if (!k.wanted.found) return false;
  if (firesToBeat > 0 && (firesOn(n, k.wanted) >= firesToBeat || blocksFirst(n, k.wanted) <= blocks)) return false;
  return gatherBlocks(n, k.spares, k.gather);
}

// Blocks a route places before its breaks give any back.
int PlayerBot::blocksFirst(const Now& n, const Route& r) const {
  int placed = 0, most = 0;
  for (const Step& s : r.steps) {
    placed += s.place ? 1 : 0;
    most = std::max(most, placed);
    for (Cell c : s.breaks) placed -= n.terrain.at(c).building ? 1 : 0;
  }
  return most;
}

int PlayerBot::firesOn(const Now& n, const Route& r) const {
  return int(std::count_if(r.steps.begin(), r.steps.end(), [&](const Step& s) { return fireIn(n.terrain, s.to); }));
}

// The way to where a spare block is in reach.
Route PlayerBot::routeToGather(Now& n, const std::vector<Spare>& spares) {
  return plan(n, [&](Cell feet) -> std::optional<double> {
    const Spare* s = bestSpare(spares, standingCentre(feet));
    if (!s) return std::nullopt;
    return s->penalty;
  }, kGatherSearch);
}

// The route wants more blocks than the pockets hold: break a spare one in
// reach (pickUpUseful then collects it).
bool PlayerBot::gatherBlocks(Now& n, const std::vector<Spare>& spares, const Route& r) {
  if (!r.found) return false;
  if (!r.steps.empty()) {
    follow(n, r);
    return true;
  }
  standStill();
  if (const Spare* s = bestSpare(spares, n.sight.player.centre)) breakCell(n, s->cell);
  return true;
}

// Goes to where `t` is in reach and taps it.
bool PlayerBot::reachTo(Now& n, const Thing& t) {
  if (flying(n)) return true;
  Route r = plan(n, [&](Cell feet) -> std::optional<double> {
    if (distance(standingCentre(feet), t.centre) >= kReach) return std::nullopt;
    return 0.0;
  });
  if (!r.found) return false;
  if (!r.steps.empty()) {
    follow(n, r);
    return true;
  }
  tapFromHere(n, t);
  return true;
}

// At a spot with `t` in reach from the middle of it: taps, or steps in until
// it is (leaning toward it: stopping a hair short of the middle would do nothing).
bool PlayerBot::tapFromHere(Now& n, const Thing& t) {
  if (!inReach(n, t.centre)) {
    const float middle = Terrain::centreOf(n.feet).x, lean = kCentredToBreak / 2;
    approach(n, middle + std::clamp(t.centre.x - middle, -lean, lean));
    return false;
  }
  standStill();
  return tapThing(n, t);
}

// Food and building blocks lying close by: walk into them.
bool PlayerBot::pickUpUseful(Now& n) {
  if (!n.settled) return false;
  std::vector<const Thing*>& wanted = items_;
  wanted.clear();
  n.sight.eachOf(ThingKind::Item, [&](const Thing& t) {
    if ((t.building || t.food) && t.velocity.length() < 1) wanted.push_back(&t);
  });
  if (wanted.empty()) return false;
  const auto cellOfItem = [](const Thing& t) { return Terrain::cellOf(t.centre + Vec2{0, 0.5f}); };
  // Planned again only when the grid or the items' cells change, or the feet leave the route.
  ToPickUp& k = toPickUp_;
  const bool same = k.over == n.terrain.version() &&
                    std::equal(k.items.begin(), k.items.end(), wanted.begin(), wanted.end(),
                               [&](const auto& a, const Thing* b) { return a.first == b->id && a.second == cellOfItem(*b); }) &&
                    (k.feet == n.feet || k.route.walkedTo(n.feet));
  if (!same) {
    k.over = n.terrain.version();
    k.items.clear();
    for (const Thing* t : wanted) k.items.push_back({t->id, cellOfItem(*t)});
    k.route = plan(n, [&](Cell feet) -> std::optional<double> {
      for (const auto& item : k.items)
        if (item.second == feet) return 0.0;
      return std::nullopt;
    }, kItemDetour, Build::None);
  }
  k.feet = n.feet;
  const Route& r = k.route;
  if (!r.found) return false;
  if (!r.steps.empty()) {
    follow(n, r);
    return true;
  }
  for (const Thing* t : wanted)
    if (cellOfItem(*t) == n.feet) {
      approach(n, t->centre.x);
      return std::fabs(t->centre.x - n.sight.player.centre.x) > 0.2f;
    }
  return false;
}

}  // namespace bot
