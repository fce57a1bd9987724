#pragma once
#include "platform/Component.h"

namespace game {

// Marks a lucky block: which one of the level it is, counted from 1 in the
// order the level creates them.
class LuckyBlock : public engine::Behaviour<LuckyBlock> {
 public:
  int luckyNumber = 0;
};

}  // namespace game
