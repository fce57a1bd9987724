#pragma once
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Physics.h"

namespace game {

// A creeper: walks like a zombie and explodes 1.3 s after it appears.
class Creeper : public engine::Behaviour<Creeper> {
 public:
  int side = 0;
  engine::Rigidbody* rb = nullptr;
  engine::AudioSource* aSource = nullptr;
  int health = 0;

  void awake() override;
  void update() override;
  void onDestroy() override;
  void minusHealthWithBounce(int minusHealth, engine::Collider& col, float bounce);
  // Counts the creeper as an ended lucky target (once).
  void Destroyed();
  engine::Routine WaitAndExplode();

 private:
  bool counted = false;
};

}  // namespace game
