#pragma once
#include <array>
#include <optional>
#include <string>

namespace game {

// The player's 21 slots as three parallel arrays. A slot is empty exactly
// when it has no name; an emptied slot keeps index -1, a never-used one 0
// (only the saved text shows the difference).
struct Inventory {
  static constexpr int kSlots = 21;
  std::array<std::optional<std::string>, kSlots> itemName{};
  std::array<int, kSlots> itemValue{};
  std::array<int, kSlots> itemIndex{};
};

}  // namespace game
