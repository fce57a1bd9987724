// Hands on the world: taps that break a block or place one, aimed at a point
// a tap would find the target at, on screen and clear of the HUD.
#include <cmath>

#include "bot/PlayerBot.h"
#include "bot/Reading.h"

namespace bot {

using namespace tactics;

namespace {
constexpr float kScreenMargin = 4;

bool inside(Vec2 p, Vec2 lo, Vec2 hi) { return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y; }
}  // namespace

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
