#include "inventory/inventoryUI.h"

#include "platform/Engine.h"
#include "platform/Ui.h"
#include "world/display.h"

namespace game {

namespace {
constexpr int kBarSlots = 7;
}  // namespace

void inventoryUI::update() {
  if (!isBarButton()) return;
  const auto key = engine::VirtualButton(int(engine::VirtualButton::Slot1) + invNumber);
  if (engine().input().buttonDown(key)) onClickShortInventory();
}

void inventoryUI::onClickShortInventory() {
  display* d = display::find();
  if (!d) return;
  d->globalItemSelected = invNumber;
  d->setActiveUIButtons();
  engine::GameObject* frame = d->invSelect.get();
  auto* to = frame ? frame->get<engine::RectTransform>() : nullptr;
  auto* from = gameObject().get<engine::RectTransform>();
  if (to && from) to->offset = from->offset;
}

bool inventoryUI::isBarButton() const {
  if (invNumber < 0 || invNumber >= kBarSlots) return false;
  display* d = display::find();
  return d && size_t(invNumber) < d->inventoryShortButtons.size() &&
         d->inventoryShortButtons[size_t(invNumber)].get() == &gameObject();
}

}  // namespace game
