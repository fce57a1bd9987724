// The world manager's hooks into the item action buttons.
#include "inventory/Food.h"
#include "platform/GameObject.h"
#include "player/stick.h"
#include "world/display.h"

namespace game {

// Food selected: show the eat button (element 1 stays as it is); anything
// else: hide the eat button and show element 1.
void display::setActiveUIButtons() {
  stick* s = playerStick();
  if (!s || globalItemSelected < 0 || globalItemSelected >= Inventory::kSlots) return;
  engine::GameObject* eat = uiButtons.size() > 0 ? uiButtons[0].get() : nullptr;
  engine::GameObject* other = uiButtons.size() > 1 ? uiButtons[1].get() : nullptr;
  if (foodNamed(s->inventory.itemName[size_t(globalItemSelected)])) {
    if (eat) eat->setActive(true);
    return;
  }
  if (eat) eat->setActive(false);
  if (other) other->setActive(true);
}

}  // namespace game
