#include "inventory/inventoryUI.h"

#include <algorithm>
#include <optional>
#include <string>

#include "inventory/SlotButtons.h"
#include "inventory/chest.h"
#include "platform/Engine.h"
#include "platform/Ui.h"
#include "player/stick.h"
#include "world/display.h"

namespace game {

using engine::GameObject;

namespace {

constexpr int kBarSlots = 7;
constexpr int kChestOpenClip = 0, kChestCloseClip = 1;
constexpr float kCraftingReach = 2;
constexpr const char* kChestScreen = "ChestInventory";
constexpr const char* kCraftingTable = "craftingTable(Clone)";

// One slot of either side, read and written in place; empty when that
// side is not there (no chest at the player, a number out of range).
struct SlotRef {
  // The three pointers are set together, so testing name covers them all. They point into the
  // owner's arrays and must not be kept past the current operation.
  std::optional<std::string>* name = nullptr;
  int* count = nullptr;
  int* index = nullptr;
  explicit operator bool() const { return name != nullptr; }
};

template <class Arrays>
SlotRef slotIn(Arrays& side, int slot) {
  // Only itemName's size is checked, so itemValue and itemIndex must be at least as long. With 14
  // names, slot 13 is the last one found and 14 gives an empty SlotRef.
  if (slot < 0 || size_t(slot) >= side.itemName.size()) return {};
  const size_t i = size_t(slot);
  return {&side.itemName[i], &side.itemValue[i], &side.itemIndex[i]};
}

SlotRef slotShownBy(const GameObject& button, int slot, display& d) {
  // The number alone does not name a slot: 3 on a chest button and 3 on a player's button lie in
  // different arrays. The chest is looked up at every call, so a drag begun on the chest screen
  // finds no source once the player has left the chest.
  if (isChestSlotButton(button)) {
    chest* c = chestAtPlayer();
    return c ? slotIn(*c, slot) : SlotRef{};
  }
  stick* s = d.playerStick();
  return s ? slotIn(s->inventory, slot) : SlotRef{};
}

void show(const display& d, GameObject& button, const SlotRef& slot) {
  // Dereferences without a test, so the caller must have checked that the slot is not empty.
  showStack(d, button, *slot.name, *slot.count, *slot.index);
}

void setShown(GameObject* obj, bool shown) {
  if (obj) obj->setActive(shown);
}

bool shown(const engine::ObjectRef& ref) {
  GameObject* o = ref.get();
  return o && o->activeSelf();
}

bool pointerOver(const GameObject& button) {
  engine::Engine& e = *engine::Engine::current();
  return engine::uiRect(button, e.screenSize()).contains(e.input().pointerPosition());
}

// A crafting table within reach of the player.
bool craftingTableNear(const GameObject& player) {
  for (engine::Collider* c : player.scene()->physics().overlapCircle(player.position().xy(), kCraftingReach))
    if (c->gameObject().name() == kCraftingTable) return true;
  return false;
}

}  // namespace

bool isChestSlotButton(const GameObject& button) {
  const GameObject* parent = button.parent();
  return parent && parent->name() == kChestScreen;
}

chest* chestAtPlayer() {
  display* d = display::find();
  stick* s = d ? d->playerStick() : nullptr;
  GameObject* box = s ? s->chestCol.get() : nullptr;
  return box ? box->get<chest>() : nullptr;
}

void inventoryUI::update() {
  engine::Input& in = engine().input();
  // isBarButton comes first and limits invNumber to 0..6, so the sum runs from Slot1 (invNumber 0)
  // to six past it.
  if (isBarButton() && in.buttonDown(engine::VirtualButton(int(engine::VirtualButton::Slot1) + invNumber)))
    onClickShortInventory();
  if (in.pointerUp() && isSlotButton()) dropHere();
}

void inventoryUI::onClickShortInventory() {
  display* d = display::find();
  if (!d) return;
  d->globalItemSelected = invNumber;
  d->setActiveUIButtons();
  GameObject* frame = d->invSelect.get();
  auto* to = frame ? frame->get<engine::RectTransform>() : nullptr;
  auto* from = gameObject().get<engine::RectTransform>();
  if (to && from) to->offset = from->offset;
}

void inventoryUI::OnButtonPressed() {
  display* d = display::find();
  if (!d) return;
  d->movObjectIndex = invNumber;
  d->movObjectButton = &gameObject();
  GameObject* indicator = d->movingIndicator.get();
  if (!indicator) return;
  GameObject* picture = gameObject().child(0);
  // A button without a picture gets the blank sprite, or the indicator would still carry the one
  // from an earlier drag.
  auto* from = picture ? picture->get<engine::Image>() : nullptr;
  if (auto* to = indicator->get<engine::Image>()) to->sprite = from ? from->sprite : d->blankTrans;
  indicator->setActive(true);
}

// Swaps the recorded source slot with this one, or moves the stack into
// it when it is empty; stacks never merge.
void inventoryUI::dropHere() {
  display* d = display::find();
  if (!d) return;
  // Comes before the pointer test, so a release away from every slot button hides the indicator
  // too.
  setShown(d->movingIndicator.get(), false);
  if (!pointerOver(gameObject())) return;
  GameObject* sourceButton = d->movObjectButton.get();
  if (d->movObjectIndex == -1 || !sourceButton || sourceButton == &gameObject()) return;
  SlotRef source = slotShownBy(*sourceButton, d->movObjectIndex, *d);
  SlotRef target = slotShownBy(gameObject(), invNumber, *d);
  // A chest side needs the chest the player stands at, as source and as target.
  if (!source || *source.count < 1 || !target) return;
  // Copied out first because the writes below go through pointers into the arrays. With 5 in the
  // source and 2 in the target, the source becomes 2 and the target then gets the copied 5; read
  // back from the source it would get 2.
  const std::optional<std::string> name = *source.name;
  const int count = *source.count, index = *source.index;
  if (*target.count < 1) {
    *source.name = std::nullopt;
    *source.count = 0;
    *source.index = 0;
  } else {
    *source.name = *target.name;
    *source.count = *target.count;
    *source.index = *target.index;
  }
  *target.name = name;
  *target.count = count;
  *target.index = index;
  show(*d, *sourceButton, source);
  show(*d, gameObject(), target);
  d->setActiveUIButtons();
  // Ends the drag, so another slot button handling the same release stops at the -1 test above.
  d->movObjectIndex = -1;
}

void inventoryUI::onClickLongActive() {
  display* d = display::find();
  if (!d) return;
  // The screen's own visibility is the only open or closed state; no separate flag has to be kept
  // in step.
  if (shown(d->longInventory))
    closeLongInventory();
  else
    openLongInventory();
}

void inventoryUI::openLongInventory() {
  display& d = *display::find();
  setShown(d.longInventory.get(), true);
  if (chest* c = chestAtPlayer()) {
    d.playClip(kChestOpenClip);
    setShown(d.chestInventory.get(), true);
    c->LoadItems();
  }
  stick* s = d.playerStick();
  if (!s || shown(d.chestInventory)) return;
  // Away from a table the screen still offers the table itself, so a
  // player can make one by hand, place it and craft beside it.
  d.craftingByHand = !craftingTableNear(s->gameObject());
  setShown(d.craftingInventory.get(), true);
  d.loadCraftingItems();
}

// Both screens go with it, also when the player has walked away from the
// chest: one left up would swallow world taps. Only a chest at hand closes
// with its sound.
void inventoryUI::closeLongInventory() {
  display& d = *display::find();
  d.closeInventoryScreens();
  if (chestAtPlayer()) d.playClip(kChestCloseClip);
}

bool inventoryUI::isBarButton() const {
  if (invNumber < 0 || invNumber >= kBarSlots) return false;
  display* d = display::find();
  // Chest buttons carry the numbers 0..6 as well, so the button itself is compared with the bar's
  // entry.
  return d && size_t(invNumber) < d->inventoryShortButtons.size() &&
         d->inventoryShortButtons[size_t(invNumber)].get() == &gameObject();
}

bool inventoryUI::isSlotButton() const {
  if (isChestSlotButton(gameObject())) return true;
  display* d = display::find();
  if (!d) return false;
  const auto& buttons = d->inventoryShortButtons;
  return std::any_of(buttons.begin(), buttons.end(),
                     [&](const engine::ObjectRef& b) { return b.get() == &gameObject(); });
}

}  // namespace game
