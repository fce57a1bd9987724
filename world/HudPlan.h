#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace game {

// A movable control as the player placed it in the layout editor: its
// centre's distance from its own corner of the canvas (inward and up from
// the bottom) and its side, in reference pixels.
struct ControlSpot {
  engine::Vec2 fromCorner;
  float side = 0;
};

// The joystick keeps to the bottom-left corner, jump and attack to the
// bottom-right; a missing spot is the default placement.
struct ControlPlacement {
  std::optional<ControlSpot> joystick, jump, attack;
};

// "x y side", as the store keeps a spot; nothing for any other text.
std::optional<ControlSpot> parseControlSpot(const std::string& text);
std::string formatControlSpot(const ControlSpot& spot);

// The UI size setting: small, normal, large.
inline constexpr int kUiScaleCount = 3;
inline constexpr int kUiScaleDefault = 1;
float uiScaleFactor(int setting);

// A two-row screen (long inventory, chest, crafting) names itself in a
// strip this tall above its slots.
inline constexpr float kScreenLabelHeight = 30;

// Where every piece of the level's HUD goes, in reference pixels of the
// canvas (top-left origin) at the canvas scale chosen.
struct HudPlan {
  float canvasScale = 1;
  engine::Vec2 canvas;
  float pitch = 0;  // slot spacing of the bar and the screens
  engine::Rect health, levelText, pause, bar, inventoryButton, longInventory, lowerScreen;
  engine::Rect joystick, jump, attack, eat, throwButton;
  engine::Rect endPanel;  // a level-end panel, shown with the level's name only
  engine::Rect pauseBox;  // the pause panel's words and button, over the bar and health

  // Everything that can be on screen at once while playing: the lower
  // screen (chest or crafting) and the long inventory open included.
  std::vector<engine::Rect> playRects() const;
};

// The largest HUD that fits `screen` (pixels) without any two pieces
// touching, at the wanted UI scale or, where that cannot fit, the
// nearest smaller one; the player's placement wins where it fits.
HudPlan planHud(engine::Vec2 screen, float wantedScale, const ControlPlacement& placement);

// Whether the player's control spots fit this screen beside everything else.
bool placementFits(engine::Vec2 screen, float wantedScale, const ControlPlacement& placement);

// The default spots, as the layout editor starts from them.
ControlSpot defaultJoystickSpot();
ControlSpot defaultJumpSpot();
ControlSpot defaultAttackSpot();

// Areas that share more than an edge.
bool overlaps(const engine::Rect& a, const engine::Rect& b);

}  // namespace game
