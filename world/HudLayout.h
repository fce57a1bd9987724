#pragma once
#include "platform/Component.h"
#include "platform/Handle.h"
#include "world/HudPlan.h"

namespace game {

// Lays the level's HUD out on its canvas from the picture's size, the UI
// size setting and the player's control placement, before the first frame
// and again whenever one of them changes (a resized window, a new setting).
class HudLayout : public engine::Behaviour<HudLayout> {
 public:
  // --- set when the scene is built ---
  engine::ObjectRef health, levelText, pause, bar, inventoryButton, longInventory, chestInventory, craftingInventory,
      joystick, jump, attack, eat, throwButton, levelCompleted, levelFailed, pauseBox;

  void awake() override;
  void update() override;
  // Reads the settings from the store again and lays out at once.
  void reloadSettings();
  const HudPlan& plan() const { return plan_; }

 private:
  void layOut();
  void layOutBar();
  void layOutScreens();
  void layOutControls();

  HudPlan plan_;
  engine::Vec2 laidOutFor_{-1, -1};
  int uiScale_ = kUiScaleDefault;
  ControlPlacement placement_;
};

}  // namespace game
