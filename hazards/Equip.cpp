#include "app/Equip.h"

#include "hazards/Creeper.h"
#include "hazards/Spawner.h"
#include "hazards/Tnt.h"
#include "hazards/Zombi.h"
#include "world/Catalogue.h"

namespace game {

// The lucky targets and the spawner carry their behaviours on the template,
// so every copy, however it is made, counts and acts.
void equipHazardTemplate(int kind, engine::GameObject& block) {
  switch (kind) {
    case kinds::zombi: block.add<Zombi>(); break;
    case kinds::creeper: block.add<Creeper>(); break;
    case kinds::tnt: block.add<Tnt>(); break;
    case kinds::spawner: block.add<Spawner>(); break;
    default: break;
  }
}

}  // namespace game
