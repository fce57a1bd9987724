#pragma once
#include <optional>
#include <span>
#include <string>

#include "inventory/Inventory.h"

namespace engine {
class Store;
}

namespace game {

// The saved-inventory text: 21 entries "name|count|index" joined by "/",
// "null" for a slot without a name.
std::string encodeInventory(const Inventory& inv);
// The same text for any parallel slot arrays (a chest's 14 in the dump).
std::string encodeSlots(std::span<const std::optional<std::string>> names, std::span<const int> counts,
                        std::span<const int> indices);
// Parses a value of exactly that shape; anything else gives nothing.
std::optional<Inventory> decodeInventory(const std::string& text);
// What a restore can take from a saved text: of 21 entries, every one that
// reads (the others stay empty); of any other shape, nothing.
struct ReadInventory {
  Inventory inv;
  bool shaped = false;     // 21 entries within the longest length the game writes
  bool wholeRead = false;  // and every one of them read: nothing was left out
};
ReadInventory readInventory(const std::string& text);

// The stored "globalLevel" as a level that exists: missing gives 1, a number
// outside 1..30 the nearest end, a fraction the nearest whole level, and
// anything that is not a number 1.
int storedLevel(const engine::Store& store);

namespace keys {
inline constexpr const char* globalLevel = "globalLevel";
inline constexpr const char* saveInventory = "saveInventory1";
// Ours: a saved text the restore could not read in full, kept as it was.
inline constexpr const char* unreadInventory = "saveInventory1.unread";
inline constexpr const char* playerHealth = "playerHealth1";
inline constexpr const char* sound = "sound";
inline constexpr const char* stickColor = "stickColor";
inline constexpr const char* reset = "reset";
inline constexpr const char* loadGame = "loadGame";
inline constexpr const char* save = "save1";
}  // namespace keys

}  // namespace game
