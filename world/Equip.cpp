#include "app/Equip.h"
#include "world/Catalogue.h"
#include "world/LuckyBlock.h"

namespace game {

void equipWorldTemplate(int kind, engine::GameObject& block) {
  if (kind == kinds::luckyBlock) block.add<LuckyBlock>();
}

}  // namespace game
