#include "world/RetryLabel.h"

#include <string>

#include "platform/Engine.h"
#include "platform/Ui.h"
#include "world/SavedState.h"
#include "world/display.h"

namespace game {

void RetryLabel::onEnable() {
  for (engine::GameObject* c : gameObject().children())
    if (auto* t = c->get<engine::Text>()) {
      const display* d = display::find();
      // A file level is played again as it is; a built-in one a level lower.
      t->text = d && d->fileLevel() ? "Retry"
                                    : "Retry level " + std::to_string(engine().store().getInt(keys::globalLevel, 1));
      return;
    }
}

}  // namespace game
