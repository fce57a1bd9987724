#pragma once
#include "platform/Component.h"

namespace game {

// A cover over a freshly loaded scene; it takes itself away after 1.5 s.
class Loading : public engine::Behaviour<Loading> {
 public:
  void awake() override;
};

}  // namespace game
