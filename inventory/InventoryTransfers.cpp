// Adding and taking items, and keeping each slot's button in step with the record.
#include <limits>
#include <string>

#include "inventory/SlotButtons.h"
#include "platform/GameObject.h"
#include "player/stick.h"
#include "world/display.h"

namespace game {

namespace {

constexpr int kPickUpClip = 12;

bool validSlot(int slot) { return slot >= 0 && slot < Inventory::kSlots; }

// Returns whether one item was taken in.
bool addOne(stick& s, const std::string& itemName, int itemIndex) {
  Inventory& inv = s.inventory;
  int slot = slotNamed(inv, itemName);
  if (slot < 0) {
    slot = firstEmptySlot(inv);
    if (slot < 0) return false;  // full: the item is lost
    inv.itemName[size_t(slot)] = itemName;
    inv.itemIndex[size_t(slot)] = itemIndex;
  }
  // Stacks have no limit but an int's: the largest count stays put.
  int& count = inv.itemValue[size_t(slot)];
  if (count < std::numeric_limits<int>::max()) ++count;
  s.refreshSlot(slot);
  return true;
}

}  // namespace

void stick::inputItemInInventory(const std::string& itemName, int itemIndex, bool soundPlay) {
  if (!addOne(*this, itemName, itemIndex) || !soundPlay) return;
  display* d = display::find();
  if (!d || !d->globalSound || aSource.size() < 2 || size_t(kPickUpClip) >= d->soundClips.size()) return;
  aSource[1]->clip = d->soundClips[size_t(kPickUpClip)];
  aSource[1]->play();
}

void stick::inputItemInInventory(const std::string& itemName, int itemIndex) { addOne(*this, itemName, itemIndex); }

void stick::minusItemInInventory() {
  display* d = display::find();
  const int s = d ? d->globalItemSelected : -1;
  if (!validSlot(s)) return;
  if (--inventory.itemValue[size_t(s)] <= 0) useUpSlot(inventory, s);
  refreshSlot(s);
}

void stick::minusItemInInventory(const std::string& itemName, int size) {
  for (int slot : takeByName(inventory, itemName, size)) refreshSlot(slot);
}

void stick::refreshSlot(int slot) {
  display* d = display::find();
  if (!d || !validSlot(slot) || size_t(slot) >= d->inventoryShortButtons.size()) return;
  engine::GameObject* button = d->inventoryShortButtons[size_t(slot)].get();
  if (!button) return;
  const size_t i = size_t(slot);
  showStack(*d, *button, inventory.itemName[i], inventory.itemValue[i], inventory.itemIndex[i]);
  // The action buttons follow the selected slot whatever changed it: a
  // cake picked up into it shows the eat button at once.
  if (slot == d->globalItemSelected) d->setActiveUIButtons();
}

}  // namespace game
