#pragma once
#include "platform/Component.h"

namespace game {

// On the egg item. A laid egg lies where it falls and is picked up; a thrown
// one (razbijanje, "breaking", set by the throw) breaks on the first block
// it meets and hatches a chicken half of the time.
class egg : public engine::Behaviour<egg> {
 public:
  bool razbijanje = false;

  void onCollisionEnter(engine::Collider& other) override;
  void onTriggerEnter(engine::Collider& other) override;
  // Breaks the egg ("break the egg"): maybe a chicken where it was, and the egg is gone.
  void RazbijJaje();

 private:
  void meet(const engine::Collider& other);
};

}  // namespace game
