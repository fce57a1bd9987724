#include "world/SavedState.h"

#include "player/stick.h"
#include "world/display.h"

namespace game {

// Placeholder bodies until the saved-state work lands.
std::string encodeInventory(const Inventory& inv) {
  std::string out;
  for (int i = 0; i < Inventory::kSlots; ++i) {
    if (i) out += "/";
    out += inv.itemName[size_t(i)].value_or("null") + "|" + std::to_string(inv.itemValue[size_t(i)]) + "|" +
           std::to_string(inv.itemIndex[size_t(i)]);
  }
  return out;
}
std::optional<Inventory> decodeInventory(const std::string&) { return std::nullopt; }
void display::encodeData() {}
void display::decodeData() {}
engine::Routine display::autoSave() { co_return; }

}  // namespace game
