#pragma once
#include "platform/Component.h"

namespace game {

// One of the settings' three UI size buttons (small, normal, large): a
// click stores its size and lays the menu out again at once; the chosen
// one is lit, the others dimmed.
class UiSizeButton : public engine::Behaviour<UiSizeButton> {
 public:
  int setting = 1;  // set when built: 0 small, 1 normal, 2 large

  void awake() override;
  void onClick() override;

 private:
  void light(int chosen);
};

}  // namespace game
