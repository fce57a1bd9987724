#include "app/Equip.h"

namespace game {

void equipHazardTemplate(int, engine::GameObject&) {}

}  // namespace game
