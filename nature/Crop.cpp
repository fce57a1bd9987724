/*
 * Runs one random wait per plant, then swaps in the ripe picture and marks the crop as grown.
 */
#include "nature/Crop.h"

#include "platform/Engine.h"
#include "platform/Render.h"
#include "world/display.h"

namespace game {

namespace {
constexpr float kRipenMin = 55, kRipenMax = 100;
constexpr size_t kRipeLook = 1;
}  // namespace

void Crop::awake() {
  grow = false;
  startRoutine(waithAndGrow());
}

engine::Routine Crop::waithAndGrow() {
  co_await engine::wait(engine().random().range(kRipenMin, kRipenMax));
  if (const display* world = display::find()) {
    const auto& list = looks(*world);
    auto* picture = gameObject().get<engine::SpriteRenderer>();
    // With fewer than two pictures the look stays unripe, but the crop still ripens.
    if (picture && list.size() > kRipeLook) picture->sprite = list[kRipeLook];
  }
  grow = true;
}

}  // namespace game
