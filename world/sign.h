#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Keyboard.h"

namespace game {

// A sign block. Placing one opens the on-screen keyboard; when the keyboard
// closes, whatever was typed shows on the sign's first child.
class sign : public engine::Behaviour<sign> {
 public:
  engine::KeyboardHandle key;  // the keyboard editing this sign, or none
  std::string text;            // what the keyboard opens with

  void update() override;
};

}  // namespace game
