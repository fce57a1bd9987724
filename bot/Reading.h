#pragma once
// Small readings of a Sight that several tactics share.
#include <algorithm>
#include <cmath>
#include <vector>

#include "bot/Sight.h"
#include "bot/Tactics.h"
#include "bot/Terrain.h"
#include "bot/Threats.h"

namespace bot {

// Where the player's centre is when its feet stand in `feet`.
inline Vec2 standingCentre(Cell feet) {
  return Terrain::centreOf(feet) + Vec2{0, -tactics::kGrid / 2 + tactics::kFootDrop};
}

inline bool isFood(const Slot& s) { return s.food && s.count > 0; }

inline bool isBuilding(const Slot& s) {
  return s.building && s.count > 0 && !tactics::notForBuilding(s.name);
}

inline bool isFoe(const Thing& t) { return t.kind == ThingKind::Zombie || t.kind == ThingKind::Creeper; }

template <class F>
void eachFoe(const Sight& s, F&& f) {
  s.eachOf(ThingKind::Zombie, ThingKind::Creeper, f);
}

// The one of `things` nearest the player across.
inline const Thing* nearestAcross(const std::vector<const Thing*>& things, Vec2 me) {
  const Thing* best = nullptr;
  for (const Thing* t : things)
    if (!best || std::fabs(t->centre.x - me.x) < std::fabs(best->centre.x - me.x)) best = t;
  return best;
}

inline bool boxesMeet(Vec2 aLo, Vec2 aHi, Vec2 bLo, Vec2 bHi, Vec2 gap = {}) {
  return aLo.x < bHi.x + gap.x && aHi.x > bLo.x - gap.x && aLo.y < bHi.y + gap.y && aHi.y > bLo.y - gap.y;
}

// A foe this close to the player's box is about to meet it: a swing now lands.
inline bool withinSwing(const Sight& s, const Thing& t) {
  Vec2 lo, hi;
  playerBox(s.player, lo, hi);
  return isFoe(t) && boxesMeet(lo, hi, t.lo, t.hi, tactics::kSwingGap);
}

inline const Thing* thingWithId(const Sight& s, uint32_t id) {
  for (const Thing& t : s.things)
    if (t.id == id) return &t;
  return nullptr;
}

// Fire touches the player's contact box, which is narrower than the body and ends at the waist.
inline bool touchingFire(const Sight& s) {
  Vec2 lo, hi;
  playerBox(s.player, lo, hi);
  lo.x += 0.15f, hi.x -= 0.15f, hi.y -= tactics::kPlayerHalf.y;
  bool touching = false;
  s.eachOf(ThingKind::Fire, [&](const Thing& t) { touching = touching || boxesMeet(lo, hi, t.lo, t.hi); });
  return touching;
}

inline bool fireIn(const Terrain& t, Cell feet) { return t.at(feet).fire || t.at(feet.above()).fire; }

}  // namespace bot
