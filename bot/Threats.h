#pragma once
#include <span>
#include <unordered_map>
#include <vector>

#include "bot/Sight.h"
#include "bot/Tactics.h"
#include "bot/Terrain.h"

namespace bot {

// When the bot first saw each thing that goes off: fuses burn from the moment things appear.
class Memory {
 public:
  void see(const Sight& sight);
  double firstSeen(uint32_t id) const;

 private:
  std::unordered_map<uint32_t, double> seen_;
};

// Where something may go off, and when.
struct Danger {
  uint32_t id = 0;
  ThingKind kind = ThingKind::Tnt;
  Vec2 from, to;        // the blast centre lies on this segment (a creeper walks on)
  float radius = 0;
  double soonest = 0;   // seconds from now
  double latest = 0;
};

// Into `out`, which it empties first.
void dangersIn(const Sight& sight, const Memory& memory, std::vector<Danger>& out);

// How far a box lies outside a blast's reach (negative: inside it).
float clearance(Vec2 lo, Vec2 hi, const Danger& d);
// The player's box with its feet in `feet`.
void playerBoxAt(Cell feet, Vec2& lo, Vec2& hi);
inline void playerBox(const PlayerSight& p, Vec2& lo, Vec2& hi) {
  lo = p.centre - tactics::kPlayerHalf;
  hi = p.centre + tactics::kPlayerHalf;
}
// Standing in `feet` is safe from every danger: the body is out of reach
// and the floor outlasts the blasts, or there is floor below that does;
// and it is not in fire.
bool safeSpot(const Terrain& t, Cell feet, std::span<const Danger> dangers, float margin);

}  // namespace bot
