#include "world/HudPlan.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <sstream>

#include "platform/Ui.h"

namespace game {

using engine::Rect;
using engine::Vec2;

namespace {

// Reference pixels. The margin keeps everything off the picture's edge
// (rounded corners, notches, bezels).
constexpr float kMargin = 16;
constexpr float kGap = 12;
constexpr float kHeart = 36;
constexpr float kHealthWidth = kHeart + 6 + 240;
constexpr float kLevelTextHeight = 40;
constexpr float kLevelTextWidth = 220;
constexpr float kTopBlockHeight = kHeart + 6 + kLevelTextHeight;  // health over "LEVEL N"
constexpr float kPause = 84;  // 44 CSS pixels on a phone 390 of them high, as touch guidelines ask
constexpr float kMaxPitch = 90, kMinPitch = 48, kPitchStep = 2;
constexpr float kScaleStep = 0.05f, kMinScale = 0.5f;
constexpr float kJoystick = 200, kJump = 140, kAttack = 110, kSmallAction = 100;
constexpr float kMinControl = 70, kMaxControl = 320;
constexpr Vec2 kEndPanel{560, 380};
constexpr Vec2 kPauseBox{560, 270};
constexpr std::array<float, kUiScaleCount> kUiScales{0.85f, 1.0f, 1.2f};

enum class BarRow { Top, BelowHealth };

float barWidth(float pitch) { return 7 * pitch + 12; }
float screenHeight(float pitch) { return kScreenLabelHeight + 2 * pitch + 12; }
float barRowWidth(float pitch) { return barWidth(pitch) + 8 + (pitch - 4); }

Rect centred(Vec2 c, float side) { return {c.x - side / 2, c.y - side / 2, side, side}; }

// A spot's square, kept inside the canvas margins.
Rect placeSpot(const ControlSpot& s, Vec2 canvas, bool rightCorner) {
  const float side = std::clamp(s.side, kMinControl, kMaxControl);
  // The spot gives the square's centre, measured up from the bottom edge and inwards from the left
  // or right one. On a 1280 by 720 canvas the default jump spot (86, 86) lands at (1194, 634).
  Vec2 c{rightCorner ? canvas.x - s.fromCorner.x : s.fromCorner.x, canvas.y - s.fromCorner.y};
  // The inner max keeps the upper bound from falling below the lower one on a narrow canvas, which
  // std::clamp does not allow.
  c.x = std::clamp(c.x, kMargin + side / 2, std::max(kMargin + side / 2, canvas.x - kMargin - side / 2));
  c.y = std::clamp(c.y, kMargin + side / 2, std::max(kMargin + side / 2, canvas.y - kMargin - side / 2));
  return centred(c, side);
}

// The small action buttons sit just above the big ones they belong with.
Rect above(const Rect& base, float side) {
  // With the big button near the top there is no room above it; the margin then pushes this one
  // onto it, and fits rejects the plan for the overlap.
  return {base.x + (base.w - side) / 2, std::max(kMargin, base.y - kGap - side), side, side};
}

// Each spot falls back to its default separately. Eat and throw are derived from the jump and
// attack squares, so those must be placed first.
void placeControls(HudPlan& p, const ControlPlacement& own) {
  p.joystick = placeSpot(own.joystick.value_or(defaultJoystickSpot()), p.canvas, false);
  p.jump = placeSpot(own.jump.value_or(defaultJumpSpot()), p.canvas, true);
  p.attack = placeSpot(own.attack.value_or(defaultAttackSpot()), p.canvas, true);
  p.eat = above(p.jump, kSmallAction);
  p.throwButton = above(p.attack, kSmallAction);
}

// The bar with the inventory button beside it, its left edge at x.
void placeBarRow(HudPlan& p, float x, float y) {
  const float pitch = p.pitch;
  p.bar = {x, y, barWidth(pitch), pitch + 8};
  const float side = pitch - 4;
  p.inventoryButton = {x + barWidth(pitch) + 8, y + (pitch + 8 - side) / 2, side, side};
  p.longInventory = {x, y + pitch + 8 + kGap, barWidth(pitch), screenHeight(pitch)};
  p.lowerScreen = {x, p.longInventory.y + p.longInventory.h + kGap, barWidth(pitch), screenHeight(pitch)};
}

// The top row holds the bar between the health block and the pause
// button, centred when there is room, otherwise just right of the health.
bool placeBarInTopRow(HudPlan& p) {
  // The free span runs from 16 + 282 + 12 = 310 to 100 short of the right edge. On a canvas 1280
  // wide at pitch 84, centring gives 296, which is moved to 310; the row ends at 998, within 1180.
  const float left = kMargin + kHealthWidth + kGap, right = p.canvas.x - kMargin - kPause - kGap;
  const float w = barRowWidth(p.pitch);
  float x = (p.canvas.x - w) / 2;
  if (x < left) x = left;
  if (x + w > right) return false;
  placeBarRow(p, x, kMargin);
  return true;
}

bool placeBarBelowHealth(HudPlan& p) {
  const float w = barRowWidth(p.pitch);
  const float x = std::max(kMargin, (p.canvas.x - w) / 2);
  // Places the row even when it is too wide, and reports that only through the result.
  placeBarRow(p, x, kMargin + kTopBlockHeight + kGap);
  return x + w <= p.canvas.x - kMargin;
}

bool inside(const Rect& r, Vec2 canvas) {
  // The slack absorbs float rounding, as many rectangles sit exactly on the margin.
  return r.x >= kMargin - 0.01f && r.y >= kMargin - 0.01f && r.x + r.w <= canvas.x - kMargin + 0.01f &&
         r.y + r.h <= canvas.y - kMargin + 0.01f;
}

bool fits(const HudPlan& p) {
  // Both inventory areas are included, so space is kept for them even while they are closed.
  const auto rects = p.playRects();
  for (size_t i = 0; i < rects.size(); ++i) {
    if (!inside(rects[i], p.canvas)) return false;
    for (size_t j = i + 1; j < rects.size(); ++j)
      if (overlaps(rects[i], rects[j])) return false;
  }
  // The end panel may cover the bar and controls, but not the level text.
  if (!inside(p.endPanel, p.canvas) || overlaps(p.endPanel, p.levelText)) return false;
  for (const Rect& shownWhilePaused : {p.health, p.levelText, p.bar})
    if (overlaps(p.pauseBox, shownWhilePaused)) return false;
  return inside(p.pauseBox, p.canvas);
}

HudPlan planAt(Vec2 screen, float scale, float pitch, BarRow row, const ControlPlacement& own) {
  HudPlan p;
  p.canvasScale = scale;
  p.canvas = engine::uiCanvasSize(screen, scale);
  p.pitch = pitch;
  p.health = {kMargin, kMargin, kHealthWidth, kHeart};
  p.levelText = {kMargin, kMargin + kHeart + 6, kLevelTextWidth, kLevelTextHeight};
  p.pause = {p.canvas.x - kMargin - kPause, kMargin, kPause, kPause};
  placeControls(p, own);
  if (row == BarRow::Top ? !placeBarInTopRow(p) : !placeBarBelowHealth(p)) p.bar.w = -1;  // marks "does not fit"
  const float panelTop = std::max((p.canvas.y - kEndPanel.y) / 2, kMargin + kTopBlockHeight + kGap);
  p.endPanel = {(p.canvas.x - kEndPanel.x) / 2, panelTop, kEndPanel.x, kEndPanel.y};
  // From below the bar to the bottom: the words at its top and the button
  // at its foot leave the middle, where the stick stands, clear.
  const float boxTop = p.bar.y + p.bar.h + kGap;
  p.pauseBox = {(p.canvas.x - kPauseBox.x) / 2, boxTop, kPauseBox.x,
                std::max(kPauseBox.y, p.canvas.y - kMargin - boxTop)};
  return p;
}

// The biggest slots that fit at this scale with this placement, if any.
std::optional<HudPlan> bestAt(Vec2 screen, float scale, const ControlPlacement& own) {
  // Pitch is the outer loop, so larger slots below the health block are preferred to smaller ones
  // in the top row.
  for (float pitch = kMaxPitch; pitch >= kMinPitch; pitch -= kPitchStep)
    for (BarRow row : {BarRow::Top, BarRow::BelowHealth}) {
      HudPlan p = planAt(screen, scale, pitch, row, own);
      if (p.bar.w > 0 && fits(p)) return p;
    }
  return std::nullopt;
}

}  // namespace

// A setting outside the table takes the nearest end, so -1 gives 0.85.
float uiScaleFactor(int setting) { return kUiScales[size_t(std::clamp(setting, 0, kUiScaleCount - 1))]; }

std::optional<ControlSpot> parseControlSpot(const std::string& text) {
  std::istringstream in(text);
  ControlSpot s;
  std::string rest;
  // Exactly three numbers are accepted: reading a further word must fail, so "116 116 200" passes
  // and "116 116 200 x" does not.
  if (!(in >> s.fromCorner.x >> s.fromCorner.y >> s.side) || (in >> rest)) return std::nullopt;
  if (s.side < kMinControl || s.side > kMaxControl || s.fromCorner.x < 0 || s.fromCorner.y < 0) return std::nullopt;
  return s;
}

// Rounds to whole pixels, in the order parseControlSpot reads: x, y, side.
std::string formatControlSpot(const ControlSpot& s) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.0f %.0f %.0f", s.fromCorner.x, s.fromCorner.y, s.side);
  return buf;
}

ControlSpot defaultJoystickSpot() { return {{kMargin + kJoystick / 2, kMargin + kJoystick / 2}, kJoystick}; }
ControlSpot defaultJumpSpot() { return {{kMargin + kJump / 2, kMargin + kJump / 2}, kJump}; }
// Sits left of the default jump button with one gap between: 16 + 140 + 12 + 55 = 223.
ControlSpot defaultAttackSpot() { return {{kMargin + kJump + kGap + kAttack / 2, kMargin + kAttack / 2}, kAttack}; }

bool overlaps(const Rect& a, const Rect& b) {
  // Strict comparisons let rectangles share an edge without counting as overlapping.
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// fits checks these against the margins and each other, so a new control must be listed here to be
// kept clear.
std::vector<Rect> HudPlan::playRects() const {
  return {health,   levelText, pause,  bar, inventoryButton, longInventory, lowerScreen,
          joystick, jump,      attack, eat, throwButton};
}

HudPlan planHud(Vec2 screen, float wantedScale, const ControlPlacement& own) {
  const ControlPlacement byDefault;
  // The small tolerance keeps the last step at 0.5 despite rounding in the repeated subtraction.
  for (float scale = wantedScale; scale >= kMinScale - 1e-4f; scale -= kScaleStep) {
    if (auto p = bestAt(screen, scale, own)) return *p;
    // The default placement is tried before the scale drops, so a placement that does not fit is
    // set aside rather than shrinking the HUD.
    if (auto p = bestAt(screen, scale, byDefault)) return *p;
  }
  // A window too small for any of it: the smallest HUD, crowded.
  HudPlan p = planAt(screen, kMinScale, kMinPitch, BarRow::BelowHealth, byDefault);
  // Replaces the bar row because planAt may have marked it with a negative width, which must not
  // reach the layout.
  placeBarRow(p, kMargin, kMargin + kTopBlockHeight + kGap);
  return p;
}

// Tests the wanted scale only; on false, planHud would turn to the default placement or a smaller
// scale.
bool placementFits(Vec2 screen, float wantedScale, const ControlPlacement& own) {
  auto p = bestAt(screen, wantedScale, own);
  return p.has_value();
}

}  // namespace game
