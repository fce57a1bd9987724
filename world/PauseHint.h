#pragma once
#include "platform/Component.h"

namespace game {

// On the pause panel's hint line: how to resume, in the words of the
// device (a click or the pause key on a desktop, a tap on a touch screen).
class PauseHint : public engine::Behaviour<PauseHint> {
 public:
  void onEnable() override;
};

}  // namespace game
