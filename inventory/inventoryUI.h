#pragma once
#include "platform/Component.h"

namespace game {

class chest;

// On every slot button (the player's 21 and the chest screen's 14) and on
// the inventory button: selecting a bar slot (a click, or its number key
// 1..7), dragging stacks between slots, and opening and closing the long
// inventory with the chest or crafting screen.
class inventoryUI : public engine::Behaviour<inventoryUI> {
 public:
  int invNumber = 0;  // 0..20 for the player's slots, 0..13 on the chest screen (scene)

  // Bar keys, and on slot buttons the drop rule, every frame.
  void update() override;

  // A click on a bar button selects its slot.
  void onClickShortInventory();
  // A pointer going down on a slot button begins a drag from it.
  void OnButtonPressed();
  // The inventory button: opens or closes the long inventory.
  void onClickLongActive();
  // Bound to the long inventory's buttons; a click there does nothing.
  void onClickLongInventory() {}

 private:
  // The seven buttons of the bar answer to the keys 1..7.
  bool isBarButton() const;
  bool isSlotButton() const;
  // The primary pointer was released: complete the recorded drag here if
  // the pointer is over this button.
  void dropHere();
  void openLongInventory();
  void closeLongInventory();

  [[maybe_unused]] bool over = false;  // kept with the record; nothing reads it
};

// A slot button of the chest screen (its parent is "ChestInventory").
bool isChestSlotButton(const engine::GameObject& button);
// The chest the player stands at, or nullptr.
chest* chestAtPlayer();

}  // namespace game
