#pragma once
#include "platform/Component.h"
#include "platform/Handle.h"
#include "world/HudPlan.h"

namespace game {

// The touch layout editor: the level's HUD as it will stand on this
// screen, where the player drags the joystick and the jump and attack
// buttons to new places and makes the picked one bigger or smaller. A
// place where a control would touch anything else is not taken: the
// control stays at its last good place. Kept in the store at once.
class LayoutEditor : public engine::Behaviour<LayoutEditor> {
 public:
  enum class Part { Joystick, Jump, Attack };

  // --- set when built: the three movable controls, the two that follow
  // them, the outlines of what the player cannot move, the hint ---
  engine::ObjectRef joystick, jump, attack, eat, throwButton;
  engine::ObjectRef health, levelText, bar, inventoryButton, pause, toolbar, hint;

  void onEnable() override;
  void update() override;

  void grab(Part part);  // a pointer went down on a control
  void resize(float factor);
  void resetLayout();
  Part picked() const { return picked_; }
  const ControlPlacement& placement() const { return placement_; }

 private:
  bool tryPlacement(const ControlPlacement& candidate);
  void follow();
  void layOut();
  ControlSpot spotOf(Part part) const;
  void setSpot(ControlPlacement& p, Part part, const ControlSpot& s) const;
  float wantedScale() const;

  ControlPlacement placement_;
  HudPlan plan_;
  Part picked_ = Part::Joystick;
  bool dragging_ = false;
  engine::Vec2 grabOffset_;  // from the control's centre to the pointer, in reference pixels
  engine::Vec2 laidOutFor_{-1, -1};
};

}  // namespace game
