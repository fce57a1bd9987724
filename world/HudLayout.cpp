#include "world/HudLayout.h"

#include "menu/UiSettings.h"
#include "platform/Engine.h"
#include "platform/Joystick.h"
#include "platform/Ui.h"
#include "world/display.h"

namespace game {

using engine::GameObject;
using engine::Rect;
using engine::RectTransform;
using engine::Vec2;

namespace {

constexpr int kBarSlots = 7;
constexpr float kSlotInset = 8;        // a slot is this much smaller than the pitch
constexpr float kPictureShare = 0.7f;  // of the slot's side
constexpr float kCountShare = 0.36f;   // count digits: over a third of the slot's height
constexpr float kRecipePictureShare = 0.34f, kRecipeCountShare = 0.27f;  // between the cost and the count
constexpr float kIconShare = 0.6f;     // a button's icon, of its side
constexpr float kKnobShare = 0.45f;    // the joystick's knob, of its side
constexpr float kHandleShare = 0.36f;  // full deflection, of its side
constexpr float kLabelInset = 14;      // a screen's name, clear of its frame's rounded corner
constexpr float kDesignSlot = 76;      // the slot side the recipe's cost marks are drawn for

RectTransform* transform(GameObject* o) { return o ? o->get<RectTransform>() : nullptr; }

void place(GameObject* o, const Rect& r) { engine::placeInParent(o, r); }

void placeCentred(GameObject* o, Vec2 anchor, Vec2 centre, Vec2 size) {
  if (RectTransform* rt = transform(o)) {
    rt->anchor = anchor;
    rt->pivot = {0.5f, 0.5f};
    rt->offset = centre;
    rt->size = size;
  }
}

void resize(GameObject* o, Vec2 size) {
  if (RectTransform* rt = transform(o)) rt->size = size;
}

// A button and the icon it carries (child 0, when it has one).
void placeButton(GameObject* b, const Rect& r) { engine::placeWithIcon(b, r, kIconShare); }

// A slot button of side `side`: its picture, its count at the bottom
// right. A recipe stacks its three in rows that each read: what one craft
// costs along the top, the product in the middle, how many at the foot.
void sizeSlot(GameObject& slot, float side) {
  const bool recipe = slot.findChild("cost") != nullptr;
  const float picture = side * (recipe ? kRecipePictureShare : kPictureShare);
  resize(slot.child(0), {picture, picture});
  resize(&slot, {side, side});
  if (RectTransform* rt = transform(slot.child(0))) rt->offset = {0, recipe ? -side * 0.01f : 0};
  if (GameObject* count = slot.child(1)) {
    const float h = side * (recipe ? kRecipeCountShare : kCountShare);
    if (RectTransform* rt = transform(count)) {
      rt->anchor = rt->pivot = {1, 1};
      rt->offset = {-side * 0.06f, -side * (recipe ? 0.02f : 0.06f)};  // clear of the selection frame
      rt->size = {side - 8, h * 1.1f};
    }
    if (auto* t = count->get<engine::Text>()) t->fontSize = h;
  }
  const float f = side / kDesignSlot;
  for (GameObject* c : slot.children()) {
    if (c->name() == "costPicture") {
      place(c, {5 * f, 4 * f, 18 * f, 18 * f});
    } else if (c->name() == "cost") {
      place(c, {26 * f, 1 * f, 44 * f, 22 * f});
      if (auto* t = c->get<engine::Text>()) t->fontSize = 20 * f;
    }
  }
}

// Slot i of a screen's two rows of seven.
Vec2 cellCentre(int i, float pitch) {
  return {6 + pitch / 2 + pitch * float(i % kBarSlots), 6 + pitch / 2 + pitch * float(i / kBarSlots)};
}

// The name in its strip along the top, the slots below it.
void layOutScreen(GameObject* screen, const Rect& r, float pitch) {
  if (!screen) return;
  place(screen, r);
  int i = 0;
  for (GameObject* c : screen->children()) {
    if (!c->get<engine::Button>()) {
      place(c, {kLabelInset, 6, r.w - 2 * kLabelInset, kScreenLabelHeight - 6});  // below the frame's top rows
      continue;
    }
    const Vec2 at = cellCentre(i++, pitch) + Vec2{0, kScreenLabelHeight};
    placeCentred(c, {0, 0}, at, {pitch - kSlotInset, pitch - kSlotInset});
    sizeSlot(*c, pitch - kSlotInset);
  }
}

}  // namespace

void HudLayout::awake() { reloadSettings(); }

void HudLayout::reloadSettings() {
  uiScale_ = storedUiScale(engine().store());
  placement_ = storedPlacement(engine().store());
  layOut();
}

void HudLayout::update() {
  if (engine().screenSize() != laidOutFor_) layOut();
}

void HudLayout::layOut() {
  const Vec2 screen = engine().screenSize();
  laidOutFor_ = screen;
  plan_ = planHud(screen, uiScaleFactor(uiScale_), placement_);
  if (RectTransform* rt = transform(&gameObject())) rt->canvasScale = plan_.canvasScale;
  place(health.get(), plan_.health);
  place(levelText.get(), plan_.levelText);
  placeButton(pause.get(), plan_.pause);
  placeButton(inventoryButton.get(), plan_.inventoryButton);
  layOutBar();
  layOutScreens();
  layOutControls();
  for (GameObject* panel : {levelCompleted.get(), levelFailed.get()}) place(panel, plan_.endPanel);
  place(pauseBox.get(), plan_.pauseBox);
}

void HudLayout::layOutBar() {
  GameObject* b = bar.get();
  if (!b) return;
  place(b, plan_.bar);
  const float pitch = plan_.pitch, side = pitch - kSlotInset;
  const display* d = display::find();
  const int selected = d ? d->globalItemSelected : 0;
  int i = 0;
  Vec2 selectedAt = cellCentre(0, pitch);
  for (GameObject* c : b->children()) {
    if (!c->get<engine::Button>()) continue;
    const Vec2 at{cellCentre(i, pitch).x, 0};
    placeCentred(c, {0, 0.5f}, at, {side, side});
    sizeSlot(*c, side);
    if (i++ == selected) selectedAt = at;
  }
  // The selection frame sits on the selected slot, a little larger.
  if (d)
    if (GameObject* frame = d->invSelect.get()) placeCentred(frame, {0, 0.5f}, {selectedAt.x, 0}, {pitch, pitch});
}

void HudLayout::layOutScreens() {
  layOutScreen(longInventory.get(), plan_.longInventory, plan_.pitch);
  layOutScreen(chestInventory.get(), plan_.lowerScreen, plan_.pitch);
  layOutScreen(craftingInventory.get(), plan_.lowerScreen, plan_.pitch);
}

void HudLayout::layOutControls() {
  if (GameObject* j = joystick.get()) {
    place(j, plan_.joystick);
    const float side = plan_.joystick.w;
    resize(j->child(0), {side * kKnobShare, side * kKnobShare});
    if (auto* ctl = j->get<engine::Joystick>()) ctl->handleRange = side * kHandleShare;
  }
  placeButton(jump.get(), plan_.jump);
  placeButton(attack.get(), plan_.attack);
  placeButton(eat.get(), plan_.eat);
  placeButton(throwButton.get(), plan_.throwButton);
}

}  // namespace game
