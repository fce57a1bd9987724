#pragma once
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/RenderBackend.h"

namespace game {

// On the level-completed panel: when it is shown, one picture per lucky
// target the level had, the count in words and the level's number.
class LuckyTally : public engine::Behaviour<LuckyTally> {
 public:
  engine::ObjectRef icons;      // the row the pictures go in
  engine::ObjectRef label;      // a Text: "3 lucky targets"
  engine::ObjectRef levelLine;  // a Text: "Level 7"
  engine::SpritePtr picture;

  void onEnable() override;

 private:
  void fillIcons(int count);
};

}  // namespace game
