#pragma once
#include <array>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/RenderBackend.h"

namespace game {

// Picks the player's picture from its animation state: standing, two
// alternating running poses, or the swing, with the stone sword in the
// hand during a sword swing. Only the look changes.
class StickLook : public engine::Behaviour<StickLook> {
 public:
  static constexpr float kRunFrameSeconds = 0.12f;
  // stand, run A, run B, attack (scene)
  std::array<engine::SpritePtr, 4> poses;
  engine::ObjectRef sword;  // a child picture held out in the swing (scene)

  void lateUpdate() override;

 private:
  float runClock = 0;
};

}  // namespace game
