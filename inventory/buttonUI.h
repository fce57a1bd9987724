#pragma once
#include "platform/Component.h"

namespace game {

// The item action buttons: eat, attack, jump and throw, each using what
// the selected slot holds.
class buttonUI : public engine::Behaviour<buttonUI> {
 public:
  // Eats one of the selected slot when it is food.
  void onClickEat();
  // Starts a swing, with the sword when a stone sword is selected.
  void OnClickAttack();
  // Jumps, unless the player is on a ladder.
  void OnClickJump();
  // Throws one egg of the selected slot ahead of the player.
  void onClickThrow();
};

}  // namespace game
