#pragma once
#include "platform/Component.h"

namespace game {

// The kill zone below the level: removes whatever falls into it.
class deleteArea : public engine::Behaviour<deleteArea> {
 public:
  void onCollisionEnter(engine::Collider& other) override;
  void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
