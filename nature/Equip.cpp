#include "app/Equip.h"
#include "nature/carrot.h"
#include "nature/egg.h"
#include "nature/psenica.h"
#include "world/Catalogue.h"

namespace game {

void equipNatureTemplate(int kind, engine::GameObject& block) {
  if (kind == kinds::carrot) block.add<carrot>();
  if (kind == kinds::psenica) block.add<psenica>();
}

void equipNatureItem(int kind, engine::GameObject& item) {
  if (kind == kinds::egg) item.add<egg>();
}

}  // namespace game
