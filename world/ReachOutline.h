#pragma once
#include "platform/Component.h"

namespace game {

// With a mouse, outlines the cell under the pointer while a click there
// would break or place: reach made visible. Touch screens show nothing,
// a finger covers the cell anyway. Sits on the outline picture itself.
class ReachOutline : public engine::Behaviour<ReachOutline> {
 public:
  void lateUpdate() override;
};

}  // namespace game
