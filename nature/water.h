#pragma once
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Handle.h"

namespace game {

// A water block. The lava it finds within 2.5 when it appears (and only
// that lava) makes stone halfway between them, checked every 3 s, for as
// long as that lava exists. Only two cells apart in a row leaves that point free.
class water : public engine::Behaviour<water> {
 public:
  engine::AudioSource* aSource = nullptr;

  void awake() override;
  engine::Routine waitAndCreateStone(engine::ObjectRef lava);

 private:
  void makeStoneIfFree(const engine::GameObject& lava);
};

}  // namespace game
