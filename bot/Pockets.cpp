// The inventory: eating, holding the right slot, and bringing what is
// wanted from the long inventory into the bar.
#include <algorithm>
#include <string>

#include "bot/PlayerBot.h"
#include "bot/Reading.h"

namespace bot {

using namespace tactics;

namespace {
constexpr int kBarSlots = 7;

std::string slotButton(int slot) { return "invButton" + std::to_string(slot + 1); }
}  // namespace

bool PlayerBot::eatWhenLow(Now& n) {
  if (n.sight.player.health >= kEatBelow) return false;
  if (std::none_of(n.sight.slots.begin(), n.sight.slots.end(), isFood)) return false;
  wantFoodInHand_ = true;
  if (!holdSlot(n, isFood)) return true;
  // The eat button shows once food is selected; selecting it again shows it.
  if (n.sight.shown("eatButton"))
    press(n, "eatButton");
  else if (n.sight.selected < kBarSlots)
    press(n, slotButton(n.sight.selected));
  return false;  // eating never stops the legs
}

int PlayerBot::buildingBlocks(const Sight& s) const {
  int n = 0;
  for (const Slot& slot : s.slots)
    if (isBuilding(slot)) n += slot.count;
  return n;
}

// Gets a slot that `wanted` likes selected: true once it is.
bool PlayerBot::holdSlot(Now& n, bool (*wanted)(const Slot&)) {
  const auto& slots = n.sight.slots;
  if (size_t(n.sight.selected) < slots.size() && wanted(slots[size_t(n.sight.selected)])) return true;
  for (int i = 0; i < kBarSlots && size_t(i) < slots.size(); ++i)
    if (wanted(slots[size_t(i)])) {
      if (!n.sight.longInventoryShown) press(n, slotButton(i));
      return false;
    }
  // Only in the long inventory: open it; tidyPockets brings it over.
  if (!n.sight.longInventoryShown) press(n, "inventoryButton");
  return false;
}

// With the long inventory open: drag what is wanted into the bar (over a
// slot holding neither food nor blocks), or close it when nothing is.
void PlayerBot::tidyPockets(Now& n) {
  if (!n.sight.longInventoryShown || !hands_.free()) return;
  const auto& slots = n.sight.slots;
  bool (*wanted)(const Slot&) = wantFoodInHand_ ? isFood : wantBlocksInHand_ ? isBuilding : nullptr;
  if (!wanted || std::any_of(slots.begin(), slots.begin() + kBarSlots, wanted)) {
    press(n, "inventoryButton");
    return;
  }
  const auto from = std::find_if(slots.begin() + kBarSlots, slots.end(), wanted);
  const auto to = std::find_if(slots.begin(), slots.begin() + kBarSlots,
                               [](const Slot& s) { return s.count == 0 || (!isFood(s) && !isBuilding(s)); });
  if (from == slots.end()) return;
  const int toSlot = to == slots.begin() + kBarSlots ? kBarSlots - 1 : int(to - slots.begin());
  drag(n, slotButton(int(from - slots.begin())), slotButton(toSlot));
}

}  // namespace bot
