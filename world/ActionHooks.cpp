#include "world/display.h"

namespace game {

void display::setActiveUIButtons() {}
void display::loadCraftingItems() {}
void display::showAd() {}

}  // namespace game
