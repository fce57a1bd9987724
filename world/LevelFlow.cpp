#include "world/display.h"

namespace game {

engine::Routine display::waitAndCreateLuckyItem(engine::Vec3, int) { co_return; }
void display::CheckIfLevelIsFinished() {}
engine::Routine display::waitAndShowCompleted() { co_return; }

}  // namespace game
