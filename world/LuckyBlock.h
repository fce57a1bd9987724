#pragma once
#include "platform/Component.h"

namespace game {

// Counts one lucky target as ended (luckyDestroyed += 1, then the completion
// check) unless `counted` says it already was; sets `counted`. Every way a
// target can leave the world goes through here, so a level always finishes
// and nothing is counted twice.
void endLuckyTarget(bool& counted);

// Marks a lucky block: which one of the level it is, counted from 1 in the
// order the level creates them.
class LuckyBlock : public engine::Behaviour<LuckyBlock> {
 public:
  int luckyNumber = 0;

  // Breaking by touch starts the outcome routine, which counts the block
  // itself; call this before removing the block so its removal is not
  // counted a second time.
  void markOutcomeStarted() { counted = true; }
  bool outcomeStarted() const { return counted; }

  // Removed any other way (a blast, a cleared area): it still ends.
  void onDestroy() override { endLuckyTarget(counted); }

 private:
  bool counted = false;
};

}  // namespace game
