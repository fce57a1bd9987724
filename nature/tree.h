#pragma once
#include "platform/Component.h"

namespace game {

// On a planted sapling (grana): after 80-150 s it turns into a tree of two
// wood blocks and a crown of leaves, if the cell above it is free; if not,
// it waits again, for as long as it stands.
class tree : public engine::Behaviour<tree> {
 public:
  void awake() override;
  engine::Routine waitAndTreeGrowUp();

 private:
  void startNextTry();
  void growUp();
};

}  // namespace game
