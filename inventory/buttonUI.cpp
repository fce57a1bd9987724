/*
 * Handles the action buttons. Eat, attack and throw first ask selection() for the world, the
 * player and the selected slot, and do nothing when one is missing; jump needs none of these and
 * is passed straight on.
 */
#include "inventory/buttonUI.h"

#include "inventory/Food.h"
#include "nature/egg.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "player/JumpButton.h"
#include "player/stick.h"
#include "world/Catalogue.h"
#include "world/display.h"

namespace game {

namespace {

constexpr int kEatClip = 4;
constexpr float kThrowAhead = 1;
constexpr engine::Vec2 kThrowVelocity{5, -10};  // x towards the facing side

// The world manager, the player and the name in the selected slot, or nothing.
struct Selection {
  display* world = nullptr;
  stick* player = nullptr;
  // Points into the live inventory, so using up the last item empties the name seen through it.
  const std::optional<std::string>* name = nullptr;
  // True for a valid slot even when that slot is empty, which is why a bare-handed attack works.
  explicit operator bool() const { return name != nullptr; }
};

Selection selection() {
  Selection s;
  s.world = display::find();
  s.player = s.world ? s.world->playerStick() : nullptr;
  const int slot = s.world ? s.world->globalItemSelected : -1;
  if (s.player && slot >= 0 && slot < Inventory::kSlots) s.name = &s.player->inventory.itemName[size_t(slot)];
  return s;
}

}  // namespace

void buttonUI::onClickEat() {
  Selection s = selection();
  const Food* food = s ? foodNamed(*s.name) : nullptr;
  if (!food) return;
  s.player->addHealth(food->health);
  s.player->minusItemInInventory();
  s.world->playClip(kEatClip);
}

void buttonUI::OnClickAttack() {
  Selection s = selection();
  // A swing already under way blocks another until the attack flag is cleared.
  if (!s || s.player->attack) return;
  if (s.player->anim) s.player->anim->setTrigger(*s.name == "stoneSword" ? "stickAttackSword1" : "stickAttackHand1");
  s.player->attack = true;
}

void buttonUI::OnClickJump() { jumpUnlessClimbing(); }

void buttonUI::onClickThrow() {
  Selection s = selection();
  // An empty slot's name compares unequal to "egg", so it also returns here.
  if (!s || *s.name != "egg") return;
  s.player->minusItemInInventory();
  engine::GameObject& self = s.player->gameObject();
  // The sign of the x scale gives the facing: when it is not positive, the egg starts 1 to the
  // left and flies at (-5, -10).
  const float d = self.localScale().x > 0 ? 1.f : -1.f;
  const engine::Vec3 p = self.position();
  engine::GameObject* thrown = s.world->createItem(kinds::egg, {p.x + d * kThrowAhead, p.y, p.z});
  if (!thrown) return;
  if (auto* rb = thrown->get<engine::Rigidbody>()) rb->setVelocity({kThrowVelocity.x * d, kThrowVelocity.y});
  if (auto* e = thrown->get<egg>()) e->razbijanje = true;
}

}  // namespace game
