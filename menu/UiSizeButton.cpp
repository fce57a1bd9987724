/*
 * Stores the chosen interface size, then updates what is on screen: first the lit state of the
 * button row, then the layout found on the topmost object. The store is written first because
 * reloadSettings is told nothing about the new size.
 */
#include "menu/UiSizeButton.h"

#include "menu/MenuLayout.h"
#include "menu/UiSettings.h"
#include "platform/Engine.h"
#include "platform/Ui.h"

namespace game {

namespace {
constexpr engine::Color kLit{1, 1, 1, 1}, kDimmed{0.55f, 0.55f, 0.6f, 1};

engine::GameObject& rootOf(engine::GameObject& o) {
  engine::GameObject* r = &o;
  while (r->parent()) r = r->parent();
  return *r;
}
}  // namespace

void UiSizeButton::awake() { light(storedUiScale(engine().store())); }

void UiSizeButton::onClick() {
  storeUiScale(engine().store(), setting);
  // The clicked button is among its parent's children, so this loop relights it too.
  if (engine::GameObject* row = gameObject().parent())
    for (engine::GameObject* sibling : row->children())
      if (auto* b = sibling->get<UiSizeButton>()) b->light(setting);
  if (auto* layout = rootOf(gameObject()).get<MenuLayout>()) layout->reloadSettings();
}

void UiSizeButton::light(int chosen) {
  if (auto* img = gameObject().get<engine::Image>()) img->color = chosen == setting ? kLit : kDimmed;
}

}  // namespace game
