#include "hazards/Zombi.h"

#include "platform/Engine.h"
#include "world/display.h"

namespace game {

void Zombi::awake() {
  display* world = display::find();
  setUp(world);
  // Half of the new zombies call out (the draw happens with sound off too).
  if (engine().random().range(0, 2) == 1) creature::playClip(world, aSource, creature::kCallClip);
}

}  // namespace game
