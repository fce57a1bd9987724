#pragma once
#include <array>

#include "platform/Component.h"
#include "platform/RenderBackend.h"

namespace game {

// Picks the player's picture from its animation state: standing, two
// alternating running poses, or the swing. Only the look changes.
class StickLook : public engine::Behaviour<StickLook> {
 public:
  static constexpr float kRunFrameSeconds = 0.12f;
  // stand, run A, run B, attack (scene)
  std::array<engine::SpritePtr, 4> poses;

  void lateUpdate() override;

 private:
  float runClock = 0;
};

}  // namespace game
