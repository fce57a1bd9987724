#pragma once
#include "nature/Animal.h"

namespace game {

// A chicken: wanders, clucks (clip 10) when the player is near, and lays
// an egg every 80-200 s, walking or resting.
class chicken : public engine::Copyable<chicken, Animal> {
 public:
  static constexpr int kCallClip = 10;

  void awake() override;
  engine::Routine waitAndDropEgg();
  // An egg item where the chicken stands; it lies loose, not under blocksFolder.
  void DropEgg();

 protected:
  int callClip() const override { return kCallClip; }

 private:
  void startNextLaying();
};

}  // namespace game
