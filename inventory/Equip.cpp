#include "app/Equip.h"

namespace game {

void equipInventoryTemplate(int, engine::GameObject&) {}

}  // namespace game
