/*
 * Once per frame the animator's state is turned into one of four pictures and the sword's
 * visibility, with standing as the fallback for an unlisted state; the run clock alone carries
 * over between frames.
 */
#include "player/StickLook.h"

#include <cmath>

#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Render.h"

namespace game {

namespace {
constexpr size_t kStand = 0, kRunA = 1, kRunB = 2, kSwing = 3;
constexpr float kMovingSpeed = 0.05f;  // slower than this reads as standing still
}  // namespace

// Runs after the animator has taken this frame's triggers.
void StickLook::lateUpdate() {
  auto* anim = gameObject().get<engine::Animator>();
  auto* sr = gameObject().get<engine::SpriteRenderer>();
  if (!anim || !sr) return;
  size_t pose = kStand;
  if (anim->state == "attackSword" || anim->state == "attackHand") {
    pose = kSwing;
  } else if (anim->state == "run") {
    auto* rb = gameObject().get<engine::Rigidbody>();
    bool moving = rb && std::fabs(rb->velocity().x) > kMovingSpeed;
    runClock = moving ? runClock + engine().time().deltaTime : 0;
    // At 0.15 s the quotient is 1, so run B shows; at 0.25 s it is 2 and run A returns. A halted
    // runner keeps the clock at 0 and holds run A.
    pose = int(runClock / kRunFrameSeconds) % 2 == 0 ? kRunA : kRunB;
  }
  if (anim->state != "run") runClock = 0;
  if (poses[pose]) sr->sprite = poses[pose];
  if (engine::GameObject* held = sword.get()) held->setActive(anim->state == "attackSword");
}

}  // namespace game
