#pragma once
#include "platform/Component.h"

namespace game {

// On the level-failed panel's Retry button: when shown, its label names
// the level a retry starts, the stored level number that the death lowered.
class RetryLabel : public engine::Behaviour<RetryLabel> {
 public:
  void onEnable() override;
};

}  // namespace game
