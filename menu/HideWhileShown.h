#pragma once
#include <vector>

#include <cstdint>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"

namespace game {

// A panel that opens over the menu puts away what it would half cover, so
// nothing pokes out from behind it, and brings it back when it closes.
class HideWhileShown : public engine::Behaviour<HideWhileShown> {
 public:
  std::vector<engine::ObjectRef> behind;

  void awake() override { bornOn_ = engine().time().frameCount; }
  void onEnable() override {
    hidden_.clear();
    // Not while the scene is being made: what it holds has yet to start.
    if (engine().time().frameCount == bornOn_) return;
    for (const engine::ObjectRef& ref : behind)
      if (engine::GameObject* o = ref.get(); o && o->activeSelf()) {
        o->setActive(false);
        hidden_.push_back(ref);
      }
  }
  // Only what it put away: a promotion with no picture yet stays hidden.
  void onDisable() override {
    for (const engine::ObjectRef& ref : hidden_)
      if (engine::GameObject* o = ref.get()) o->setActive(true);
    hidden_.clear();
  }

 private:
  std::vector<engine::ObjectRef> hidden_;
  uint64_t bornOn_ = 0;
};

}  // namespace game
