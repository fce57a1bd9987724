#include "inventory/chest.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "world/display.h"

namespace game {

namespace {
constexpr float kDropSideways = 30;
constexpr float kDropUp = 180;
}  // namespace

void pushDrop(engine::GameObject& drop) {
  auto* rb = drop.get<engine::Rigidbody>();
  if (!rb) return;
  const float side = drop.scene()->engine().random().range(-kDropSideways, kDropSideways);
  rb->addForce({side, kDropUp});
}

void chest::resetItems() {
  itemName = {};
  itemValue = {};
  itemIndex = {};
}

void chest::OnDestroyDropItems() {
  display* d = display::find();
  if (!d) return;
  const engine::Vec3 p = gameObject().position();
  const engine::Vec3 at{p.x, p.y - kDropOffsetY, p.z};
  for (int i = 0; i < kSlots; ++i) {
    if (!itemName[size_t(i)]) continue;
    for (int n = 0; n < itemValue[size_t(i)]; ++n)
      if (engine::GameObject* drop = d->createItem(itemIndex[size_t(i)], at)) pushDrop(*drop);
    itemName[size_t(i)].reset();
    itemValue[size_t(i)] = 0;
    itemIndex[size_t(i)] = 0;
  }
}

}  // namespace game
