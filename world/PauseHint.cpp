/*
 * Chooses the hint's wording anew on each enable, so it follows the pause key bound at that
 * moment.
 */
#include "world/PauseHint.h"

#include "platform/Engine.h"
#include "platform/Ui.h"

namespace game {

void PauseHint::onEnable() {
  auto* t = gameObject().get<engine::Text>();
  if (!t) return;
  // Either sign of touch is enough, and it wins over a bound key.
  const bool touch = engine().platform() != engine::Platform::Other || engine().input().touchScreen();
  const std::string& key = engine().bindings().key(engine::Action::Pause, 0);
  if (touch)
    t->text = "tap to resume";
  else if (key.empty())
    t->text = "click to resume";
  else
    t->text = "click or press " + engine::controlLabel({false, key}) + " to resume";
}

}  // namespace game
