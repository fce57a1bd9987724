#include "player/stick.h"

#include "platform/GameObject.h"

namespace game {

void stick::inputItemInInventory(const std::string&, int, bool) {}
void stick::inputItemInInventory(const std::string&, int) {}
void stick::minusItemInInventory() {}
void stick::minusItemInInventory(const std::string&, int) {}
void stick::refreshSlot(int) {}

}  // namespace game
