/*
 * Probes a small circle in the scene's physics; an empty result means free.
 */
#include "nature/Cells.h"

#include "platform/Scene.h"

namespace game {

namespace {
constexpr float kFreeProbeRadius = 0.1f;
}  // namespace

bool cellIsFree(engine::Scene& scene, engine::Vec2 centre) {
  return scene.physics().overlapCircle(centre, kFreeProbeRadius).empty();
}

}  // namespace game
