#pragma once
#include "platform/Component.h"

namespace game {

// A spawner block: a zombie 3.2 above it now and every 5 s while it stands.
class Spawner : public engine::Behaviour<Spawner> {
 public:
  void awake() override;
  engine::Routine WaitAndCreateZombie();

 private:
  void startNextRun();
};

}  // namespace game
