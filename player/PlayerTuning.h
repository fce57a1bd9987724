#pragma once
#include "platform/Math.h"

namespace game::tuning {

// The feel of the game on a 1.6 grid, chosen together and kept here:
// - Gravity is 3x the real 9.81 so that a jump at 12 u/s (v^2 / 2g) rises
//   2.45 units: over a one-block step (1.6), never over a two-block wall (3.2),
//   and back down in about 0.8 s, which reads snappy on a phone.
// - Mass 1 with the running force 50 gives 1 u/s more every 0.02 s step, so
//   the run reaches its limit of 8 u/s in under 0.2 s. The limit is held
//   against the speed a step ends at, push included, so a run reads 8.
// - The solid body is a box above a round foot: the circle rolls over the
//   seams between ground blocks where a flat box corner would catch. The box
//   is narrower than the foot and the foot has no friction, so a player that
//   meets a block's top corner in mid-air climbs over it or slides down past
//   it; with a wider box (resting on the corner) or a gripping foot it
//   wedged there. A standing player is held still by the stop rule instead.
// - Items weigh 0.5 so the 180-unit drop push lifts them visibly (7.2 u/s).
inline constexpr engine::Vec2 kGravity{0, -9.81f * 3.0f};
inline constexpr float kPlayerMass = 1.0f;
inline constexpr float kPlayerScale = 0.55f;
inline constexpr float kPlayerWidth = 0.8f;     // world units
inline constexpr float kPlayerHeight = 2.4f;    // world units, foot to head
// Where a built-in level's player starts: feet just above row 0's top.
inline constexpr float kPlayerStartY = 0.8f + kPlayerHeight / 2 + 0.05f;
inline constexpr float kPlayerBodyWidth = 0.7f;  // the box above the foot (0.76 across)
inline constexpr float kPlayerFriction = 0.0f;   // foot on ground
inline constexpr float kItemMass = 0.5f;
inline constexpr float kItemSize = 0.6f;
inline constexpr float kCreatureMass = 1.0f;
// Creatures' feet do not grip: the walking speed is set every frame, and a
// gripping foot took a tenth of it back in every step (1.83 for 2).
inline constexpr float kCreatureFootFriction = 0.0f;
// Farm animals are left to the physics while they rest, so their feet grip
// or a resting pig would slide on for ever.
inline constexpr float kAnimalFootFriction = 0.2f;

}  // namespace game::tuning
