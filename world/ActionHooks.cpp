// The world manager's hooks into the item action buttons and crafting.
#include <array>
#include <string_view>

#include "platform/GameObject.h"
#include "player/stick.h"
#include "world/display.h"

namespace game {

namespace {
// The foods the eat button offers.
constexpr std::array<std::string_view, 8> kFoods{"apple", "appleGolden", "egg",        "carrot",
                                                 "bread", "chickenEat",  "cake",       "pigEat"};

bool isFood(const std::optional<std::string>& name) {
  if (!name) return false;
  for (auto f : kFoods)
    if (*name == f) return true;
  return false;
}
}  // namespace

// Food selected: show the eat button (element 1 stays as it is); anything
// else: hide the eat button and show element 1.
void display::setActiveUIButtons() {
  stick* s = playerStick();
  if (!s || globalItemSelected < 0 || globalItemSelected >= Inventory::kSlots) return;
  engine::GameObject* eat = uiButtons.size() > 0 ? uiButtons[0].get() : nullptr;
  engine::GameObject* other = uiButtons.size() > 1 ? uiButtons[1].get() : nullptr;
  if (isFood(s->inventory.itemName[size_t(globalItemSelected)])) {
    if (eat) eat->setActive(true);
    return;
  }
  if (eat) eat->setActive(false);
  if (other) other->setActive(true);
}

// Crafting screens are not built yet.
void display::loadCraftingItems() {}

}  // namespace game
