#pragma once
#include "platform/Component.h"

namespace game {

// A cover over a freshly loaded scene; it takes itself away after 1.5 s.
// The level is built before the first frame, so the cover is only a brief
// fade for a watching player, and nothing at all in a headless run.
class Loading : public engine::Behaviour<Loading> {
 public:
  void awake() override;
  void update() override;

 private:
  void fade(float visible);
  double shownAt_ = 0;
  float builtVeil_ = -1;  // the veil's own alpha, read on the first fade
};

}  // namespace game
