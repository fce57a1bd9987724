#pragma once
#include "nature/Crop.h"

namespace game {

// Planted wheat (psenica). Breaking ripe wheat may give a second sheaf.
class psenica : public engine::Copyable<psenica, Crop> {
 protected:
  const std::vector<engine::SpritePtr>& looks(const display& world) const override;
};

}  // namespace game
