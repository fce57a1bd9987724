/*
 * Maps the animator's state name and the time spent in it to one of four poses, and puts that
 * sprite on the renderer every frame.
 */
#include "nature/AnimalLook.h"

#include <cmath>

#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Render.h"

namespace game {

AnimalLook::Pose AnimalLook::poseFor(const std::string& state, float seconds) {
  if (state == "walk") return int(seconds / kStepSeconds) % 2 == 0 ? kStepA : kStepB;
  // At 3.5 s the cycle is at 1.5, past 1.2, so the head is down.
  if (state == "stay") return std::fmod(seconds, kRestCycleSeconds) < kHeadUpSeconds ? kStand : kHeadDown;
  return kStand;
}

// Runs after the animator has taken this frame's triggers and time.
void AnimalLook::lateUpdate() {
  auto* anim = gameObject().get<engine::Animator>();
  auto* picture = gameObject().get<engine::SpriteRenderer>();
  if (!anim || !picture) return;
  // An unset pose leaves the last picture standing.
  if (const engine::SpritePtr& pose = poses[poseFor(anim->state, anim->stateTime)]) picture->sprite = pose;
}

}  // namespace game
