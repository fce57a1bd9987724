#pragma once
#include "platform/Audio.h"
#include "platform/Component.h"

namespace game {

// A TNT block: its fuse starts the moment it exists.
class Tnt : public engine::Behaviour<Tnt> {
 public:
  engine::AudioSource* aSource = nullptr;

  void awake() override;
  void onDestroy() override;
  engine::Routine WaitAndExplode();
};

}  // namespace game
