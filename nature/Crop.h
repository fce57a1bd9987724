#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/RenderBackend.h"

namespace game {

class display;

// What carrots and wheat share: planted unripe, they ripen once 55-100 s
// later, taking element 1 of their kind's picture list. Breaking reads `grow`.
class Crop : public engine::BehaviourBase {
 public:
  bool grow = false;

  void awake() override;
  // (The routine keeps the name the game has always given it.)
  engine::Routine waithAndGrow();

 protected:
  virtual const std::vector<engine::SpritePtr>& looks(const display& world) const = 0;
};

}  // namespace game
