#pragma once
#include "hazards/Creature.h"

namespace game {

// A creeper: walks like a zombie and explodes 1.3 s after it appears.
class Creeper : public Creature<Creeper> {
 public:
  static constexpr int kStartHealth = 3;
  static constexpr float kSpeed = 1;
  void awake() override;
  engine::Routine WaitAndExplode();
};

}  // namespace game
