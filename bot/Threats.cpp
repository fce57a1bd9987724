#include "bot/Threats.h"

#include <algorithm>
#include <cmath>

#include "bot/Reading.h"
#include "bot/Tactics.h"

namespace bot {

namespace {

using namespace tactics;

const Blast* blastOf(ThingKind k) {
  for (const Blast& b : kBlasts)
    if (b.kind == k) return &b;
  return nullptr;
}

// Distance from a point to a box (0 inside).
float distanceToBox(Vec2 p, Vec2 lo, Vec2 hi) {
  const float dx = std::max({lo.x - p.x, 0.f, p.x - hi.x});
  const float dy = std::max({lo.y - p.y, 0.f, p.y - hi.y});
  return std::sqrt(dx * dx + dy * dy);
}

void cellBox(Cell c, Vec2& lo, Vec2& hi) {
  const Vec2 m = Terrain::centreOf(c);
  lo = m - Vec2{kGrid / 2, kGrid / 2};
  hi = m + Vec2{kGrid / 2, kGrid / 2};
}

bool blownAway(Cell c, std::span<const Danger> dangers) {
  Vec2 lo, hi;
  cellBox(c, lo, hi);
  return std::any_of(dangers.begin(), dangers.end(), [&](const Danger& d) { return clearance(lo, hi, d) < 0.05f; });
}

}  // namespace

// Only what goes off is timed: the rest never asks.
void Memory::see(const Sight& sight) {
  static_assert(kBlasts.size() == 2);
  sight.eachOf(kBlasts[0].kind, kBlasts[1].kind, [&](const Thing& t) { seen_.try_emplace(t.id, sight.time); });
}

double Memory::firstSeen(uint32_t id) const {
  auto it = seen_.find(id);
  return it == seen_.end() ? 0 : it->second;
}

void dangersIn(const Sight& sight, const Memory& memory, std::vector<Danger>& out) {
  out.clear();
  sight.eachOf(kBlasts[0].kind, kBlasts[1].kind, [&](const Thing& t) {
    const Blast* b = blastOf(t.kind);
    const double age = sight.time - memory.firstSeen(t.id);
    Danger d{t.id, t.kind, t.centre, t.centre, b->radius, std::max(0.0, b->fuseMin - age),
             std::max(0.0, b->fuseMax - age)};
    // It walks the way it faces and never turns (a wall may stop it).
    const float side = t.scaleX < 0 ? 1.f : -1.f;
    d.to = t.centre + Vec2{side * b->walkSpeed * float(d.latest + 0.1), 0};
    out.push_back(d);
  });
}

float clearance(Vec2 lo, Vec2 hi, const Danger& d) {
  // The nearest point of the segment to the box, by a few samples: enough at these sizes.
  float best = 1e9f;
  constexpr int kSamples = 8;
  for (int i = 0; i <= kSamples; ++i) {
    const float f = float(i) / kSamples;
    const Vec2 p = d.from + (d.to - d.from) * f;
    best = std::min(best, distanceToBox(p, lo, hi));
  }
  return best - d.radius;
}

void playerBoxAt(Cell feet, Vec2& lo, Vec2& hi) {
  const Vec2 c = standingCentre(feet);
  lo = c - kPlayerHalf;
  hi = c + kPlayerHalf;
}

bool safeSpot(const Terrain& t, Cell feet, std::span<const Danger> dangers, float margin) {
  if (fireIn(t, feet)) return false;  // no waiting in fire
  Vec2 lo, hi;
  playerBoxAt(feet, lo, hi);
  for (const Danger& d : dangers)
    if (clearance(lo, hi, d) < margin) return false;
  // A floor that goes with the blast drops the player to the next one that stays.
  for (int k = 1; k <= kLongestFall; ++k) {
    const Cell under = feet.below(k);
    if (t.floor(under) && !blownAway(under, dangers)) return true;
  }
  return false;
}

}  // namespace bot
