#pragma once
#include <array>
#include <string>

#include "platform/Component.h"
#include "platform/RenderBackend.h"

namespace game {

// Picks an animal's picture from its animation state: walking steps its legs,
// resting stands and now and then lowers its head (grazing, pecking).
class AnimalLook : public engine::Behaviour<AnimalLook> {
 public:
  static constexpr float kStepSeconds = 0.15f;
  static constexpr float kRestCycleSeconds = 2.0f, kHeadUpSeconds = 1.2f;
  enum Pose : size_t { kStand, kStepA, kStepB, kHeadDown, kPoseCount };
  std::array<engine::SpritePtr, kPoseCount> poses;  // set with the template

  void lateUpdate() override;
  // The pose shown in an animation state after `seconds` in it.
  static Pose poseFor(const std::string& state, float seconds);
};

}  // namespace game
