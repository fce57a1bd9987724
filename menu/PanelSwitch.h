#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"

namespace game {

// A button that goes from one settings screen to another: a click hides
// one panel and shows the other.
class PanelSwitch : public engine::Behaviour<PanelSwitch> {
 public:
  engine::ObjectRef hide, show;

  void onClick() override {
    if (engine::GameObject* h = hide.get()) h->setActive(false);
    if (engine::GameObject* s = show.get()) s->setActive(true);
  }
};

}  // namespace game
