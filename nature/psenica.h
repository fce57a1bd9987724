#pragma once
#include "platform/Component.h"

namespace game {

// Planted wheat (psenica). `grow` turns true once it is ripe; breaking ripe
// wheat may give a second sheaf.
class psenica : public engine::Behaviour<psenica> {
 public:
  bool grow = false;
};

}  // namespace game
