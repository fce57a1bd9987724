#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The player's 21 slots as three parallel arrays. A slot is empty exactly
// when it has no name; an emptied slot keeps index -1, a never-used one 0
// (only the saved text shows the difference).
struct Inventory {
  static constexpr int kSlots = 21;
  // The most a stack grows to in play; a stored count above it reads as it.
  static constexpr int kMaxStack = 100000;
  std::array<std::optional<std::string>, kSlots> itemName{};
  std::array<int, kSlots> itemValue{};
  std::array<int, kSlots> itemIndex{};
};

// The first slot (lowest number) holding `name`, or -1.
int slotNamed(const Inventory& inv, std::string_view name);
// The first empty slot, or -1.
int firstEmptySlot(const Inventory& inv);
// One more `name` would join its stack or take an empty slot.
bool hasRoomFor(const Inventory& inv, std::string_view name);
// The count of `name` over all its stacks.
int totalOf(const Inventory& inv, std::string_view name);
// Empties a slot that was used up (its index turns -1).
void useUpSlot(Inventory& inv, int slot);
// Takes `size` of `name`, lowest slots first; a stack that runs out is
// emptied (index -1). Returns the slots it touched, in order.
std::vector<int> takeByName(Inventory& inv, std::string_view name, int size);

}  // namespace game
