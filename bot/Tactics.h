#pragma once
#include <algorithm>
#include <array>
#include <string_view>

#include "bot/Sight.h"

// What a practised player knows about the level, as numbers: sizes, reach,
// how blasts and creatures behave, and the bot's own margins. Nothing here
// says what any lucky block holds.
namespace bot::tactics {

inline constexpr float kGrid = 1.6f;             // one block
inline constexpr float kReach = 3.8f;            // taps act closer than 4.0; the margin covers a frame's drift
inline constexpr Vec2 kPlayerHalf{0.4f, 1.2f};   // the stick figure's box
inline constexpr float kRunSpeed = 8;            // units per second at full run
inline constexpr float kFootDrop = 1.2f;         // player centre above its feet

// Blasts: what goes off, how far it reaches and how long it waits.
struct Blast {
  ThingKind kind;
  float radius;
  double fuseMin, fuseMax;  // seconds after it appears
  float walkSpeed;          // a creeper walks on while its fuse burns
};
inline constexpr std::array<Blast, 2> kBlasts{{
    {ThingKind::Tnt, 3.0f, 1.5, 2.0, 0},
    {ThingKind::Creeper, 2.0f, 1.3, 1.3, 1},
}};
inline constexpr float kBlastMargin = 0.5f;      // how far outside a blast the bot wants its box
// Before breaking a lucky block: a spot this far from it (box to centre)
// must be in easy reach, in case it lets something loose that goes off.
inline constexpr float kLuckyCaution = 3.0f + kBlastMargin;
inline constexpr double kEscapeBudget = 1.1;     // seconds of route to that spot
inline constexpr double kBraceTime = 0.45;       // after a lucky block breaks, the outcome shows in 0.3 s

inline constexpr float kCentredToBreak = 0.3f;   // off the middle of its column, the box reaches the next
inline constexpr float kCentredToClear = 0.1f;   // the way out is planned with taps from the middle
inline constexpr float kStill = 0.3f;            // speed below which the player counts as standing
inline constexpr double kEscapeWeight = 0.3;     // of the way out's cost, added to the spot's
inline constexpr double kNoEscapeCost = 8;       // a spot with no way out, if nothing better
inline constexpr double kEscapeClearing = 1.5;   // more route allowed if blocks in reach are cleared first

// Running from blasts: how far to look, and when a swing beats running.
inline constexpr double kFleeSearch = 6;         // seconds of route
inline constexpr double kFightRatherThanFlee = 0.8;  // of the time left, beyond which a near creeper is hit
inline constexpr Vec2 kCreeperAtHand{2.2f, 1.5f};  // centre to centre

// Fighting: a swing hits what it touches; creatures come to the player.
inline constexpr float kSwingReach = 1.35f;      // where to stand: centre to centre, across
inline constexpr float kSwingHeight = 1.9f;
inline constexpr Vec2 kSwingGap{0.5f, 0.3f};     // when to swing: this close, box to box
inline constexpr float kLeanIn = 0.95f;          // closer than this across, wait for the swing to land
inline constexpr double kZombieSearch = 30;      // seconds of route to a zombie
inline constexpr float kStayedPut = 0.2f;        // a foe that moved less during a swing is held by something
inline constexpr double kSwingTime = 0.3;        // a hand swing's length

// Odd jobs: how far out of the way they are worth going (seconds of route).
inline constexpr double kItemDetour = 3;
inline constexpr double kBraceSearch = 4;
inline constexpr double kFireWayOut = 6;
inline constexpr double kGatherSearch = 30;
inline constexpr double kStandingOnPenalty = 1;  // gathering a block that is somebody's floor

// Health: eat when this low, if there is food.
inline constexpr float kEatBelow = 60;

// Cost of route steps, in about seconds of play.
inline constexpr double kStepCost = 0.2;         // one block across
inline constexpr double kBreakCost = 0.35;
inline constexpr double kPlaceCost = 0.45;
inline constexpr double kFireCost = 6;           // fire hurts and throws a walker back: jump it
inline constexpr double kFireInAHurry = 0.8;     // but it beats being caught in a blast
inline constexpr double kHurtFloorCost = 4;      // lava and cactus hurt when touched
inline constexpr int kLongestFall = 16;          // rows; deeper is the void below the level
inline constexpr int kMostBlocksPlanned = 12;    // a route places no more than this

// A level not done after this much game time is given up.
inline constexpr double kGiveUpAfter = 240;

// Taps leave these alone: they go off by themselves, or are scenery.
inline constexpr std::array<std::string_view, 5> kUntappable{"tnt", "fire", "trava", "gold", "diamond"};
// Never built with, though solid: they hurt, call zombies, or need ground under them.
inline constexpr std::array<std::string_view, 4> kNotForBuilding{"kaktus", "spawner", "luckyBlock", "door"};
inline bool notForBuilding(std::string_view name) {
  return std::find(kNotForBuilding.begin(), kNotForBuilding.end(), name) != kNotForBuilding.end();
}

}  // namespace bot::tactics
