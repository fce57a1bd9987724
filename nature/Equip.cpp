#include "app/Equip.h"

#include "nature/AnimalLook.h"
#include "nature/Pig.h"
#include "nature/carrot.h"
#include "nature/chicken.h"
#include "nature/drvoLisce.h"
#include "nature/egg.h"
#include "nature/psenica.h"
#include "nature/tree.h"
#include "nature/water.h"
#include "platform/Animator.h"
#include "world/Catalogue.h"

namespace game {

namespace {

// A rest and a walk, each held until the other trigger.
void addAnimalAnimation(engine::GameObject& block) {
  auto& anim = block.add<engine::Animator>();
  anim.clips = {{"walk", "walk", 0, "", ""}, {"stay", "stay", 0, "", ""}};
  anim.state = "stay";
  block.add<AnimalLook>();
}

}  // namespace

void equipNatureTemplate(int kind, engine::GameObject& block) {
  switch (kind) {
    case kinds::pig:
      addAnimalAnimation(block);
      block.add<Pig>();
      break;
    case kinds::chicken:
      addAnimalAnimation(block);
      block.add<chicken>();
      break;
    case kinds::grana: block.add<tree>(); break;
    case kinds::carrot: block.add<carrot>(); break;
    case kinds::psenica: block.add<psenica>(); break;
    case kinds::leaves: block.add<drvoLisce>(); break;
    case kinds::water: block.add<water>(); break;
    default: break;
  }
}

// The egg behaviour rides on the egg item: a laid egg and a thrown one are the same item.
void equipNatureItem(int kind, engine::GameObject& item) {
  if (kind == kinds::egg) item.add<egg>();
}

}  // namespace game
