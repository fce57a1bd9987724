#include "world/PauseHint.h"

#include "platform/Engine.h"
#include "platform/Ui.h"

namespace game {

void PauseHint::onEnable() {
  auto* t = gameObject().get<engine::Text>();
  if (!t) return;
  const bool touch = engine().platform() != engine::Platform::Other || engine().input().touchScreen();
  t->text = touch ? "tap to resume" : "click or press Esc to resume";
}

}  // namespace game
