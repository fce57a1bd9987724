#include "world/sign.h"

#include "platform/GameObject.h"
#include "platform/Render.h"

namespace game {

void sign::update() {
  if (!key) return;
  const engine::KeyboardStatus status = key->status();
  if (status == engine::KeyboardStatus::Visible) return;  // still typing
  // Done, cancelled or lost focus: the typed text stays on the sign either way.
  if (engine::GameObject* writing = gameObject().child(0))
    if (auto* mesh = writing->get<engine::TextMesh>()) mesh->text = key->text();
  key->close();
  key = nullptr;
}

}  // namespace game
