#include "app/Equip.h"
#include "platform/Render.h"
#include "world/Catalogue.h"
#include "world/LuckyBlock.h"
#include "world/sign.h"

namespace game {

void equipWorldTemplate(int kind, engine::GameObject& block) {
  if (kind == kinds::luckyBlock) block.add<LuckyBlock>();
  if (kind == kinds::sign) {
    block.add<sign>();
    // The writing: child 0, a little above the middle of the board.
    engine::GameObject& writing = block.addTemplateChild("signText");
    writing.setLocalPosition({0, 0.25f, 0});
    writing.add<engine::TextMesh>();
  }
}

}  // namespace game
