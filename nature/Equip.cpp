#include <utility>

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

using Equip = void (*)(engine::GameObject&);

template <class B>
void add(engine::GameObject& block) {
  block.add<B>();
}

// A rest and a walk, each held until the other trigger, and the look that shows them.
template <class A>
void addAnimal(engine::GameObject& block) {
  auto& anim = block.add<engine::Animator>();
  anim.clips = {{"walk", "walk", 0, "", ""}, {"stay", "stay", 0, "", ""}};
  anim.state = "stay";
  block.add<AnimalLook>();
  block.add<A>();
}

constexpr std::pair<int, Equip> kBlockBehaviours[] = {
    {kinds::pig, addAnimal<Pig>}, {kinds::chicken, addAnimal<chicken>}, {kinds::grana, add<tree>},
    {kinds::carrot, add<carrot>}, {kinds::psenica, add<psenica>},       {kinds::leaves, add<drvoLisce>},
    {kinds::water, add<water>},
};

}  // namespace

void equipNatureTemplate(int kind, engine::GameObject& block) {
  for (auto [k, equip] : kBlockBehaviours)
    if (k == kind) equip(block);
}

// The egg behaviour rides on the egg item: a laid egg and a thrown one are the same item.
void equipNatureItem(int kind, engine::GameObject& item) {
  if (kind == kinds::egg) item.add<egg>();
}

}  // namespace game
