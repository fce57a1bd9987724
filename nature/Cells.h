#pragma once
#include "platform/Math.h"

namespace engine {
class Scene;
}

namespace game {

// A cell is free when no collider at all, trigger or solid, reaches within
// 0.1 of its centre: a plant, an animal or a dropped item takes it too.
bool cellIsFree(engine::Scene& scene, engine::Vec2 centre);

}  // namespace game
