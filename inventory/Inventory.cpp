/*
 * Searches and edits the slot arrays without touching any button, so callers must refresh the
 * changed slots themselves.
 */
#include "inventory/Inventory.h"

namespace game {

void useUpSlot(Inventory& inv, int slot) {
  inv.itemName[size_t(slot)].reset();
  inv.itemIndex[size_t(slot)] = -1;
  inv.itemValue[size_t(slot)] = 0;
}

int slotNamed(const Inventory& inv, std::string_view name) {
  for (int i = 0; i < Inventory::kSlots; ++i)
    if (inv.itemName[size_t(i)] == name) return i;
  return -1;
}

int firstEmptySlot(const Inventory& inv) {
  for (int i = 0; i < Inventory::kSlots; ++i)
    if (!inv.itemName[size_t(i)]) return i;
  return -1;
}

bool hasRoomFor(const Inventory& inv, std::string_view name) {
  return slotNamed(inv, name) >= 0 || firstEmptySlot(inv) >= 0;
}

int totalOf(const Inventory& inv, std::string_view name) {
  int total = 0;
  for (int i = 0; i < Inventory::kSlots; ++i)
    if (inv.itemName[size_t(i)] == name) total += inv.itemValue[size_t(i)];
  return total;
}

std::vector<int> takeByName(Inventory& inv, std::string_view name, int size) {
  std::vector<int> touched;
  int remaining = size;
  for (int i = 0; i < Inventory::kSlots && remaining > 0; ++i) {
    if (inv.itemName[size_t(i)] != name) continue;
    int& count = inv.itemValue[size_t(i)];
    const int had = count;
    // Taking 5 from stacks of 3 and 4: the first is emptied and leaves 2 to take, the second drops
    // to 2, and remaining becomes -2, which ends the loop.
    count = remaining < had ? had - remaining : 0;
    remaining -= had;
    if (count < 1) useUpSlot(inv, i);
    touched.push_back(i);
  }
  // When the stacks hold less than asked, all of them are emptied and the shortfall is not
  // reported.
  return touched;
}

}  // namespace game
