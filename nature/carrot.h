#pragma once
#include "nature/Crop.h"

namespace game {

// A planted carrot. Breaking a ripe one may give a second carrot.
class carrot : public engine::Copyable<carrot, Crop> {
 protected:
  const std::vector<engine::SpritePtr>& looks(const display& world) const override;
};

}  // namespace game
