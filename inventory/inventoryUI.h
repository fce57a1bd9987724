#pragma once
#include "platform/Component.h"

namespace game {

// On every slot button: which slot it shows, and selecting it on the bar
// (a click, or its number key 1..7).
class inventoryUI : public engine::Behaviour<inventoryUI> {
 public:
  int invNumber = 0;  // 0..20 for the player's slots, 0..13 on the chest screen (scene)

  void update() override;

  // A click on a bar button selects its slot.
  void onClickShortInventory();
  // Bound to the long inventory's buttons; a click there does nothing.
  void onClickLongInventory() {}

 private:
  // The seven buttons of the bar answer to the keys 1..7.
  bool isBarButton() const;

  [[maybe_unused]] bool over = false;  // kept with the record; nothing reads it
};

}  // namespace game
