/*
 * Adds the chest component to the chest kind, leaving others unchanged.
 */
#include "app/Equip.h"
#include "inventory/chest.h"
#include "world/Catalogue.h"

namespace game {

void equipInventoryTemplate(int kind, engine::GameObject& block) {
  if (kind == kinds::chest) block.add<chest>();
}

}  // namespace game
