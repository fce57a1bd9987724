/*
 * Writes the stored level number, or 1 when none is stored, into the first child that has a Text.
 */
#include "world/RetryLabel.h"

#include <string>

#include "platform/Engine.h"
#include "platform/Ui.h"
#include "world/SavedState.h"

namespace game {

void RetryLabel::onEnable() {
  for (engine::GameObject* c : gameObject().children())
    if (auto* t = c->get<engine::Text>()) {
      t->text = "Retry level " + std::to_string(engine().store().getInt(keys::globalLevel, 1));
      return;
    }
}

}  // namespace game
