#include "world/ReachOutline.h"

#include <optional>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "world/display.h"

namespace game {

namespace {
// The cell a click at the pointer would act on, if any.
std::optional<engine::Vec2> pointedCell(engine::Engine& e) {
  const engine::Input& in = e.input();
  if (in.touchScreen() || !e.hasActiveScene()) return std::nullopt;
  const engine::Vec2 p = in.pointerPosition(), screen = e.screenSize();
  if (p.x < 0 || p.y < 0 || p.x >= screen.x || p.y >= screen.y) return std::nullopt;
  if (e.ui().hitTest(e.scene(), p, screen)) return std::nullopt;  // the click is the UI's
  display* d = display::find();
  return d ? d->tapTarget(e.screenToWorld(p)) : std::nullopt;
}
}  // namespace

// After the player and the camera have moved, so it sits on this frame's cell.
void ReachOutline::lateUpdate() {
  auto* picture = gameObject().get<engine::SpriteRenderer>();
  if (!picture) return;
  const std::optional<engine::Vec2> cell = pointedCell(engine());
  picture->enabled = cell.has_value();
  if (cell) gameObject().setPosition({cell->x, cell->y, 0});
}

}  // namespace game
