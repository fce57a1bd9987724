#pragma once
#include "platform/Math.h"

namespace game::tuning {

// The feel of the game on a 1.6 grid, chosen together and kept here:
// - Gravity is 3x the real 9.81 so that a jump at 12 u/s (v^2 / 2g) rises
//   2.45 units: over a one-block step (1.6), never over a two-block wall (3.2),
//   and back down in about 0.8 s, which reads snappy on a phone.
// - Mass 1 with the running force 50 gives 1 u/s more every 0.02 s step, so
//   the run reaches its limit of 8 u/s in about 0.2 s even against friction.
// - The solid body is a box above a round foot: the circle rolls over the
//   seams between ground blocks where a flat box corner would catch.
// - Items weigh 0.5 so the 180-unit drop push lifts them visibly (7.2 u/s).
inline constexpr engine::Vec2 kGravity{0, -9.81f * 3.0f};
inline constexpr float kPlayerMass = 1.0f;
inline constexpr float kPlayerScale = 0.55f;
inline constexpr float kPlayerWidth = 0.8f;     // world units
inline constexpr float kPlayerHeight = 2.4f;    // world units, foot to head
inline constexpr float kPlayerFriction = 0.3f;  // foot on ground
inline constexpr float kItemMass = 0.5f;
inline constexpr float kItemSize = 0.6f;
inline constexpr float kCreatureMass = 1.0f;

}  // namespace game::tuning
