#pragma once
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Physics.h"

namespace game {

// What pigs and chickens share: the same fields in the same order and the
// same wandering, walk 1-3 s (then the call, if the player is near), rest
// 3-10 s, a new direction for every walk. Each kind names its call clip.
class Animal : public engine::BehaviourBase {
 public:
  static constexpr float kSpeed = 2;
  static constexpr float kHearingDistance = 13;

  bool go = false;  // walking; false while resting
  int dir = -1;     // -1 left, +1 right
  engine::Rigidbody* rb = nullptr;
  engine::Animator* anim = nullptr;
  engine::AudioSource* aSource = nullptr;

  void awake() override;
  // Walking drives the horizontal speed; resting leaves it to the physics.
  void update() override;
  engine::Routine waitRunAndChangeDirection();

 protected:
  virtual int callClip() const = 0;

 private:
  void startNextRun();
  void callIfPlayerNear();
};

}  // namespace game
