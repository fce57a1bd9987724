#pragma once
#include "hazards/Creature.h"

namespace game {

// A zombie (zombi): walks toward the side where the player stood when it
// appeared and never turns; hurts the player on contact.
class Zombi : public Creature<Zombi> {
 public:
  static constexpr int kStartHealth = 10;
  static constexpr float kSpeed = 2;
  void awake() override;
};

}  // namespace game
