#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"

namespace game {

// Hides panels once everything in them has been created, so their buttons
// set themselves up from the store with the rest of the scene rather than
// on first opening. Sits on an object created after the panels.
class StartHidden : public engine::Behaviour<StartHidden> {
 public:
  std::vector<engine::ObjectRef> panels;

  void awake() override {
    for (const engine::ObjectRef& ref : panels)
      if (engine::GameObject* panel = ref.get()) panel->setActive(false);
  }
};

}  // namespace game
