#include "world/display.h"

namespace game {

void display::handleTouches() {}

}  // namespace game
