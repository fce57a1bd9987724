// Adding and taking items, and keeping each slot's button in step with the record.
#include <algorithm>
#include <string>

#include "inventory/SlotButtons.h"
#include "platform/GameObject.h"
#include "player/stick.h"
#include "world/display.h"

namespace game {

namespace {

constexpr int kPickUpClip = 12;

bool validSlot(int slot) { return slot >= 0 && slot < Inventory::kSlots; }

// Returns whether the items were taken in: all of them join one stack, as
// one add after another would put them.
bool addSome(stick& s, const std::string& itemName, int itemIndex, int howMany) {
  Inventory& inv = s.inventory;
  int slot = slotNamed(inv, itemName);
  if (slot < 0) {
    slot = firstEmptySlot(inv);
    if (slot < 0) return false;  // full: the items are lost
    inv.itemName[size_t(slot)] = itemName;
    inv.itemIndex[size_t(slot)] = itemIndex;
  }
  // A stack stops growing at its cap; one already above it stays put.
  int& count = inv.itemValue[size_t(slot)];
  if (count < Inventory::kMaxStack) count += std::min(howMany, Inventory::kMaxStack - count);
  s.refreshSlot(slot);
  return true;
}

bool addOne(stick& s, const std::string& itemName, int itemIndex) { return addSome(s, itemName, itemIndex, 1); }

void playPickUp(stick& s) {
  display* d = display::find();
  if (!d || !d->globalSound || s.aSource.size() < 2 || size_t(kPickUpClip) >= d->soundClips.size()) return;
  s.aSource[1]->clip = d->soundClips[size_t(kPickUpClip)];
  s.aSource[1]->play();
}

}  // namespace

void stick::inputItemInInventory(const std::string& itemName, int itemIndex, bool soundPlay) {
  inputItemsInInventory(itemName, itemIndex, 1, soundPlay);
}

void stick::inputItemsInInventory(const std::string& itemName, int itemIndex, int count, bool soundPlay) {
  if (count <= 0 || !addSome(*this, itemName, itemIndex, count) || !soundPlay) return;
  playPickUp(*this);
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
