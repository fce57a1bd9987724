#pragma once
#include <string>

#include "platform/Component.h"

namespace game {

// On each of the crafting screen's 14 buttons. The recipe goes by the
// button's name; `needItem` only picks the total the button shows.
class craftInventoryUI : public engine::Behaviour<craftInventoryUI> {
 public:
  std::string needItem;  // "wood" or "psenica" (scene)
  int needValue = 0;     // the ingredient one craft costs; 0 on buttons without a recipe (scene)

  // Makes one of this button's product, when the last count allows it.
  void onClickCraftItem();
};

}  // namespace game
