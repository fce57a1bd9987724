#pragma once
#include "platform/Component.h"

namespace game {

// An egg lying in the world. `razbijanje` (breaking): set on a thrown egg,
// which breaks when it lands; a laid egg never does.
class egg : public engine::Behaviour<egg> {
 public:
  bool razbijanje = false;
};

}  // namespace game
