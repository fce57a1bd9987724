#pragma once
#include "platform/Component.h"

namespace game {

// A planted carrot. `grow` turns true once it is ripe; breaking a ripe one
// may give a second carrot.
class carrot : public engine::Behaviour<carrot> {
 public:
  bool grow = false;
};

}  // namespace game
