// Adding and taking items, and keeping each slot's button in step with the record.
#include <limits>
#include <string>

#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/Ui.h"
#include "player/stick.h"
#include "world/display.h"

namespace game {

namespace {

constexpr int kPickUpClip = 12;

bool validSlot(int slot) { return slot >= 0 && slot < Inventory::kSlots; }

// The first slot (lowest number) whose name matches, or -1.
int slotNamed(const Inventory& inv, const std::string& name) {
  for (int i = 0; i < Inventory::kSlots; ++i)
    if (inv.itemName[size_t(i)] == name) return i;
  return -1;
}

int firstEmptySlot(const Inventory& inv) {
  for (int i = 0; i < Inventory::kSlots; ++i)
    if (!inv.itemName[size_t(i)]) return i;
  return -1;
}

// Used up: the index turns -1, which only the saved text ever shows.
void emptySlot(Inventory& inv, int slot) {
  inv.itemName[size_t(slot)].reset();
  inv.itemIndex[size_t(slot)] = -1;
  inv.itemValue[size_t(slot)] = 0;
}

engine::SpritePtr itemPicture(const display& d, int index) {
  if (index < 0 || size_t(index) >= d.items.size() || !d.items[size_t(index)]) return d.blankTrans;
  auto* sr = d.items[size_t(index)]->get<engine::SpriteRenderer>();
  return sr ? sr->sprite : d.blankTrans;
}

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
  if (--inventory.itemValue[size_t(s)] <= 0) emptySlot(inventory, s);
  refreshSlot(s);
}

void stick::minusItemInInventory(const std::string& itemName, int size) {
  int remaining = size;
  for (int i = 0; i < Inventory::kSlots && remaining > 0; ++i) {
    if (inventory.itemName[size_t(i)] != itemName) continue;
    int& count = inventory.itemValue[size_t(i)];
    const int had = count;
    count = remaining < had ? had - remaining : 0;
    remaining -= had;
    if (count < 1) emptySlot(inventory, i);
    refreshSlot(i);
  }
}

void stick::refreshSlot(int slot) {
  display* d = display::find();
  if (!d || !validSlot(slot) || size_t(slot) >= d->inventoryShortButtons.size()) return;
  engine::GameObject* button = d->inventoryShortButtons[size_t(slot)].get();
  if (!button) return;
  const bool filled = inventory.itemName[size_t(slot)].has_value();
  if (engine::GameObject* pic = button->child(0))
    if (auto* img = pic->get<engine::Image>())
      img->sprite = filled ? itemPicture(*d, inventory.itemIndex[size_t(slot)]) : d->blankTrans;
  if (engine::GameObject* count = button->child(1))
    if (auto* text = count->get<engine::Text>())
      text->text = filled ? std::to_string(inventory.itemValue[size_t(slot)]) : "";
}

}  // namespace game
