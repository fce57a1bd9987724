#pragma once
#include "nature/Animal.h"

namespace game {

// A pig: wanders and grunts (clip 16) when the player is near.
class Pig : public engine::Copyable<Pig, Animal> {
 public:
  static constexpr int kCallClip = 16;

 protected:
  int callClip() const override { return kCallClip; }
};

}  // namespace game
