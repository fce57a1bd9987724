#include "inventory/chest.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "inventory/ItemStack.h"
#include "inventory/SlotButtons.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "world/display.h"

namespace game {

namespace {
constexpr float kDropSideways = 30;
constexpr float kDropUp = 180;
// A stack drops as at most this many pick-ups, however big it is: bodies
// piled on one point cost physics time by the square of their number.
constexpr int kMostDropBodies = 20;

// What the first chest of a level holds, slot by slot.
struct Preset {
  int level;
  int slot;
  std::string_view name;
  int count;
  int index;
};
constexpr std::array<Preset, 4> kPresets{{
    {11, 3, "torch", 1, 9},
    {14, 0, "carrot", 1, 18},
    {18, 0, "bread", 1, 20},
    {18, 1, "torch", 2, 9},
}};

bool hasPreset(int level) {
  for (const Preset& p : kPresets)
    if (p.level == level) return true;
  return false;
}
}  // namespace

void dropStack(display& d, int index, int count, engine::Vec3 at) {
  // Up to the limit each item is its own pick-up; past it the count is
  // shared out as evenly as it goes, the first pick-ups taking the rest.
  const int bodies = std::min(count, kMostDropBodies);
  for (int n = 0; n < bodies; ++n) {
    engine::GameObject* drop = d.createItem(index, at);
    const int share = count / bodies + (n < count % bodies ? 1 : 0);
    if (drop && share > 1) drop->add<ItemStack>().count = share;
  }
}

void pushDrop(engine::GameObject& drop) {
  auto* rb = drop.get<engine::Rigidbody>();
  if (!rb) return;
  const float side = drop.scene()->engine().random().range(-kDropSideways, kDropSideways);
  rb->addForce({side, kDropUp});
}

void chest::awake() {
  display* d = display::find();
  if (!d) return;
  // The template is made before any scene: each copy takes the chest
  // screen's buttons of the scene it lives in.
  if (engine::GameObject* screen = d->chestInventory.get())
    for (size_t i = 0; i < buttons.size(); ++i) buttons[i] = screen->child(i);
  if (d->createdChestStuff || !hasPreset(d->globalLevel)) return;
  resetItems();
  for (const Preset& p : kPresets) {
    if (p.level != d->globalLevel) continue;
    itemName[size_t(p.slot)] = std::string(p.name);
    itemValue[size_t(p.slot)] = p.count;
    itemIndex[size_t(p.slot)] = p.index;
  }
  d->createdChestStuff = true;
}

void chest::resetItems() {
  itemName = {};
  itemValue = {};
  itemIndex = {};
}

void chest::LoadItems() {
  display* d = display::find();
  if (!d) return;
  for (size_t i = 0; i < buttons.size(); ++i)
    if (engine::GameObject* b = buttons[i].get()) showStack(*d, *b, itemName[i], itemValue[i], itemIndex[i]);
}

void chest::OnDestroyDropItems() {
  display* d = display::find();
  if (!d) return;
  // The contents appear where the chest stood, unpushed; only the chest's
  // own drop gets the breaking's offset and push.
  const engine::Vec3 at = gameObject().position();
  for (int i = 0; i < kSlots; ++i) {
    if (!itemName[size_t(i)]) continue;
    dropStack(*d, itemIndex[size_t(i)], itemValue[size_t(i)], at);
    itemName[size_t(i)].reset();
    itemValue[size_t(i)] = 0;
    itemIndex[size_t(i)] = 0;
  }
}

}  // namespace game
