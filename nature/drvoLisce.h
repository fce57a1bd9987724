#pragma once
#include "platform/Component.h"

namespace game {

// On a leaves block (drvoLisce, "tree leaves"): one in four turns into an
// apple, golden one time in five, 50-129 whole seconds after it appeared.
class drvoLisce : public engine::Behaviour<drvoLisce> {
 public:
  int g = 0;  // drawn from 0..3 when the block first became active; 1 drops fruit

  void awake() override;
  engine::Routine waitAndDropApple();
};

}  // namespace game
