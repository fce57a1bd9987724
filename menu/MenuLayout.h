#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"

namespace game {

// Where the menu's pieces go, in reference pixels of the canvas: a wide
// picture puts the colour chooser, the buttons and the promotions side by
// side; a tall one stacks them. The scale is the UI size setting, or less
// where that does not fit.
struct MenuPlan {
  float canvasScale = 1;
  engine::Vec2 canvas;
  bool portrait = false;
  float titleFont = 0;
  engine::Rect sun, quit, settingsButton, title, blockLeft, blockRight, newGame, loadGame, chooser, promoWeighted,
      promoSimple;
  engine::Rect settingsPanel, controlsPanel;  // modal, one at a time

  // What the menu shows at once (without a modal panel).
  std::vector<engine::Rect> screenRects() const;
};

MenuPlan planMenu(engine::Vec2 screen, float wantedScale);

// Lays the menu out before its first frame and whenever the picture's
// size or the UI size setting changes.
class MenuLayout : public engine::Behaviour<MenuLayout> {
 public:
  // --- set when the scene is built ---
  engine::ObjectRef sun, title, titleShadow, blockLeft, blockRight, newGame, loadGame, chooser, settingsButton, quit,
      promoWeighted, promoSimple, settingsPanel, controlsPanel;

  void awake() override;
  void update() override;
  void reloadSettings();
  const MenuPlan& plan() const { return plan_; }

 private:
  void layOut();

  MenuPlan plan_;
  engine::Vec2 laidOutFor_{-1, -1};
  int uiScale_ = 1;
};

}  // namespace game
