// Tactics against what lucky blocks let loose: blasts to keep clear of,
// zombies to fight, spawners to break.
#include <algorithm>
#include <cmath>
#include <limits>

#include "bot/PlayerBot.h"
#include "bot/Reading.h"

namespace bot {

using namespace tactics;

namespace {

double soonest(const std::vector<Danger>& dangers) {
  double t = std::numeric_limits<double>::max();
  for (const Danger& d : dangers) t = std::min(t, d.soonest);
  return t;
}

}  // namespace

// Out of every blast's reach now: the box clear, and (standing) a safe spot.
bool PlayerBot::clearOfBlasts(const Now& n) const {
  if (n.settled && !safeSpot(n.terrain, n.feet, n.dangers, kBlastMargin)) return false;
  Vec2 lo, hi;
  playerBox(n.sight.player, lo, hi);
  return std::all_of(n.dangers.begin(), n.dangers.end(),
                     [&](const Danger& d) { return clearance(lo, hi, d) > kBlastMargin; });
}

// A creeper close enough to go down to one swing before it goes off.
const Thing* PlayerBot::creeperAtHand(const Now& n) const {
  const Vec2 me = n.sight.player.centre;
  const Thing* nearest = nullptr;
  for (const Thing* c : ofKind(n, ThingKind::Creeper)) {
    const Vec2 d = c->centre - me;
    if (std::fabs(d.x) >= kCreeperAtHand.x || std::fabs(d.y) >= kCreeperAtHand.y) continue;
    if (!nearest || std::fabs(c->centre.x - me.x) < std::fabs(nearest->centre.x - me.x)) nearest = c;
  }
  return nearest;
}

bool PlayerBot::keepClearOfBlasts(Now& n) {
  if (n.dangers.empty() || clearOfBlasts(n)) return false;
  if (flying(n)) return true;
  const double timeLeft = soonest(n.dangers);
  Route away = plan(n, [&](Cell feet) -> std::optional<double> {
    if (!safeSpot(n.terrain, feet, n.dangers, kBlastMargin)) return std::nullopt;
    return 0.0;
  }, kFleeSearch, Build::Owned, kFireInAHurry);
  if (const Thing* c = creeperAtHand(n); c && (!away.found || away.cost > timeLeft * kFightRatherThanFlee)) {
    hands_.joy(c->centre.x > n.sight.player.centre.x ? 1 : -1, 0);  // the swing reflex does the rest
    return true;
  }
  if (!away.found) away = furthestFromBlasts(n, timeLeft);
  if (away.found)
    follow(n, away);
  else
    runFromNearestBlast(n);
  return true;
}

// No safe spot at all: as far out as the time allows.
Route PlayerBot::furthestFromBlasts(Now& n, double timeLeft) {
  constexpr float kFar = 10;
  return plan(n, [&](Cell feet) -> std::optional<double> {
    Vec2 lo, hi;
    playerBoxAt(feet, lo, hi);
    float worst = kFar;
    for (const Danger& d : n.dangers) worst = std::min(worst, clearance(lo, hi, d));
    return 2.0 * (kFar - std::max(worst, -kFar));
  }, std::max(0.3, timeLeft), Build::Owned, kFireInAHurry);
}

void PlayerBot::runFromNearestBlast(Now& n) {
  const Vec2 me = n.sight.player.centre;
  const Danger* nearest = &n.dangers.front();
  for (const Danger& d : n.dangers)
    if (distance(d.from, me) < distance(nearest->from, me)) nearest = &d;
  hands_.joy(nearest->from.x > me.x ? -1 : 1, 0);
}

// Right after a lucky block breaks, head for the way out planned before.
bool PlayerBot::braceAfterBreaking(Now& n) {
  if (n.sight.time > braceUntil_ || !braceTo_) return false;
  if (flying(n)) return true;
  const Cell to = *braceTo_;
  Route r = plan(n, [&](Cell feet) -> std::optional<double> {
    if (feet == to) return 0.0;
    return std::nullopt;
  }, kBraceSearch, Build::None);
  if (r.found)
    follow(n, r);
  else
    waitHere(n);
  return true;
}

// TNT and creepers still to go off somewhere, the spot is safe: wait.
bool PlayerBot::waitOutBlasts(Now& n) {
  if (n.dangers.empty()) return false;
  waitHere(n);
  return true;
}

bool PlayerBot::breakSpawners(Now& n) {
  for (const Thing* s : ofKind(n, ThingKind::Spawner))
    if (reachTo(n, *s)) return true;
  return false;
}

// A foe held in place (by a block between, say) beside a player who stands
// still and swings, and left unhurt for a swing's length, is out of touch:
// a touch during a swing always hurts. The fight goes elsewhere.
void PlayerBot::watchSwings(Now& n) {
  const Sight& s = n.sight;
  const double dt = std::max(0.0, s.time - lastLook_);
  lastLook_ = s.time;
  std::erase_if(misses_, [&](const Miss& m) { return !thingWithId(s, m.foe); });
  std::vector<Hold> held;
  if (n.settled && s.player.velocity.length() < kStill)
    eachFoe(s, [&](const Thing& t) {
      if (!withinSwing(s, t)) return;
      Hold h{n.feet, t.id, t.centre, t.health, 0};
      for (const Hold& before : holds_)
        if (before.foe == t.id && before.from == n.feet && before.health == t.health &&
            distance(before.centre, t.centre) < kStayedPut)
          h = {before.from, before.foe, before.centre, before.health, before.armedFor + (s.player.attack ? dt : 0)};
      if (h.armedFor >= kSwingTime && !swungInVain(h.from, t))
        misses_.push_back({t.id, Terrain::cellOf(t.centre), h.from});
      held.push_back(h);
    });
  holds_ = std::move(held);
}

bool PlayerBot::swungInVain(Cell from, const Thing& foe) const {
  const Cell foeAt = Terrain::cellOf(foe.centre);
  return std::any_of(misses_.begin(), misses_.end(),
                     [&](const Miss& m) { return m.foe == foe.id && m.foeAt == foeAt && m.from == from; });
}

// Zombies walk at the player: stand where one is in swing reach and let the
// swing reflex hit it; not where swinging has been seen to miss it.
bool PlayerBot::fightZombies(Now& n) {
  const auto& zombies = ofKind(n, ThingKind::Zombie);
  if (zombies.empty()) return false;
  if (flying(n)) return true;
  Route r = plan(n, [&](Cell feet) -> std::optional<double> {
    const Vec2 me = standingCentre(feet);
    for (const Thing* z : zombies)
      if (std::fabs(z->centre.x - me.x) < kSwingReach && std::fabs(z->centre.y - me.y) < kSwingHeight &&
          !swungInVain(feet, *z))
        return 0.0;
    return std::nullopt;
  }, kZombieSearch);
  if (!r.found) return false;
  if (!r.steps.empty()) {
    follow(n, r);
    return true;
  }
  const float dx = nearestAcross(zombies, n.sight.player.centre)->centre.x - n.sight.player.centre.x;
  if (std::fabs(dx) > kLeanIn)
    hands_.joy(dx > 0 ? 1 : -1, 0);
  else
    standStill();
  return true;
}

}  // namespace bot
