#include "app/Equip.h"

namespace game {

void equipNatureTemplate(int, engine::GameObject&) {}

}  // namespace game
