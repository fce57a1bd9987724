#pragma once

namespace game {

// The extent of every level: across, the strip the player is held in; down,
// the line below the ground where a life ends ("DeleteChecker" lies on it);
// up, as high as the strip is wide, far above anything a level builds.
inline constexpr float kWorldLeft = -175;
inline constexpr float kWorldRight = 175;
inline constexpr float kWorldBottom = -30;
inline constexpr float kWorldTop = 175;

}  // namespace game
