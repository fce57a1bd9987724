#pragma once
#include "platform/Component.h"
#include "platform/Handle.h"

namespace game {

// On the main camera: keeps the sky (background, sun, clouds) on the camera
// and closes a fixed share of the gap to the player every frame.
class cameraFollow : public engine::Behaviour<cameraFollow> {
 public:
  engine::ObjectRef player;
  engine::ObjectRef sun;
  engine::ObjectRef moon;         // the follow rule leaves it where the scene put it
  engine::ObjectRef oblaciGroup;  // the cloud group

 private:
  float difX = 0;
  float difY = 0;
  float skyHeight_ = 0;  // as the scene drew it
  void coverView(engine::GameObject& bg);

 public:
  bool follow = false;  // true from creation; the player's death clears it

  void awake() override;
  // The engine's late pass: the player has moved for this frame already.
  void lateUpdate() override;
};

}  // namespace game
