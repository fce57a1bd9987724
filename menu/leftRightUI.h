#pragma once
#include "platform/Component.h"
#include "platform/Handle.h"

namespace game {

// One arrow of the player colour chooser. The left arrow ("Left") keeps the
// index shown; both step through the four colours, wrapping around, store
// the choice under "stickColor" and tint the swatch with it.
class leftRightUI : public engine::Behaviour<leftRightUI> {
 public:
  engine::ObjectRef color;       // the swatch, an image showing the chosen colour
  engine::ObjectRef leftButton;  // the left arrow, whose leftRightUI keeps col
  int col = 0;                   // the colour index shown (1..4), on the left arrow

  void awake() override;
  void onClickLeft();
  void onClickRight();

 private:
  // Moves the stored colour by `step` (wrapping 1..4); a stored value
  // outside 1..4 makes the click do nothing.
  void stepColor(int step);
  void tintSwatch(int index);
};

}  // namespace game
