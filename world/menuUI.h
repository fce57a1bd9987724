#pragma once
#include <string>

#include "platform/Component.h"

namespace game {

// The buttons of the two end panels: Next on the completed panel, Retry on
// the failed one.
class menuUI : public engine::Behaviour<menuUI> {
 public:
  // Next level, or the menu after the last one.
  void OnClickNext();
  // The level scene again, which starts from the stored state.
  void OnClickRetry();

 private:
  engine::Routine waitAndLoadScene(std::string scene);
  // Set by the first click: a second one before the scene changes would
  // raise the level again and ask for another advertisement.
  bool leaving_ = false;
};

}  // namespace game
