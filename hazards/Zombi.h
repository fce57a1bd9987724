#pragma once
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Physics.h"

namespace game {

// A zombie (zombi): walks toward the side where the player stood when it
// appeared and never turns; hurts the player on contact.
class Zombi : public engine::Behaviour<Zombi> {
 public:
  int side = 0;
  engine::Rigidbody* rb = nullptr;
  engine::AudioSource* aSource = nullptr;
  int health = 0;

  void awake() override;
  void update() override;
  void onDestroy() override;
  void minusHealthWithBounce(int minusHealth, engine::Collider& col, float bounce);
  void Destroyed();
};

}  // namespace game
