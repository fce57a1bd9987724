#pragma once
#include "bot/Sight.h"

namespace engine {
class Engine;
}

namespace bot {

// Copies what the bot may know out of the running level scene: the level's
// objects, the player, the inventory, the counters and the HUD. It only
// reads; the bot never gets a handle on anything it could change.
Sight look(engine::Engine& engine, double time);

}  // namespace bot
