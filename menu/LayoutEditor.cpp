/*
 * Previews the HUD and lets a drag or a resize change its three adjustable controls. grab() picks
 * a control and starts the drag, update() calls follow() while the pointer is held, and follow()
 * and resize() each build a candidate that tryPlacement() accepts or refuses. An accepted one is
 * stored at once and laid out again, so plan_, from which the next step reads its spots, keeps up
 * with placement_. Positions are in reference pixels, hence the pointer's division by the UI unit.
 */
#include "menu/LayoutEditor.h"

#include <algorithm>

#include "menu/UiSettings.h"
#include "platform/Engine.h"
#include "platform/Ui.h"

namespace game {

using engine::GameObject;
using engine::Rect;
using engine::Vec2;

namespace {

constexpr engine::Color kPickedTint{1, 0.9f, 0.45f, 1}, kPlainTint{1, 1, 1, 1};

constexpr float kIconShare = 0.6f;

// A control's picture grows with it; a toolbar's buttons keep their size.
void place(GameObject* o, const Rect& r) { engine::placeWithIcon(o, r, kIconShare); }

void tint(GameObject* o, engine::Color c) {
  if (auto* img = o ? o->get<engine::Image>() : nullptr) img->color = c;
}

Vec2 centre(const Rect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

}  // namespace

float LayoutEditor::wantedScale() const { return uiScaleFactor(storedUiScale(engine().store())); }

void LayoutEditor::onEnable() {
  placement_ = storedPlacement(engine().store());
  picked_ = Part::Joystick;
  dragging_ = false;
  layOut();
}

void LayoutEditor::update() {
  // Done before follow(), which measures against plan_ and needs it to match the present screen.
  if (engine().screenSize() != laidOutFor_) layOut();
  if (!dragging_) return;
  // Nothing is left to save on release: each accepted step of the drag was stored already.
  if (!engine().input().pointerHeld()) {
    dragging_ = false;
    return;
  }
  follow();
}

void LayoutEditor::grab(Part part) {
  // Only the pointer drags: a second finger landing on a piece leaves the drag be.
  if (!engine().input().pointerDown()) return;
  picked_ = part;
  const Rect r = part == Part::Joystick ? plan_.joystick : part == Part::Jump ? plan_.jump : plan_.attack;
  const float k = engine::uiUnit(gameObject(), engine().screenSize());
  // Keeps the control's centre from jumping to the pointer: with k = 2, a pointer at (400, 300)
  // becomes (200, 150), and over a centre of (190, 140) the grab is (10, 10).
  grabOffset_ = engine().input().pointerPosition() * (1 / k) - centre(r);
  dragging_ = true;
  layOut();
}

// The picked control's centre goes where the pointer is, less the grab.
void LayoutEditor::follow() {
  const float k = engine::uiUnit(gameObject(), engine().screenSize());
  const Vec2 at = engine().input().pointerPosition() * (1 / k) - grabOffset_;
  ControlSpot s = spotOf(picked_);
  const bool rightCorner = picked_ != Part::Joystick;
  // Distances run from the bottom corner on the control's own side, left for the joystick and
  // right for the others: on a canvas 1280 wide, a jump centre at x = 1100 is stored as 180.
  s.fromCorner = {rightCorner ? plan_.canvas.x - at.x : at.x, plan_.canvas.y - at.y};
  s.fromCorner = {std::max(0.f, s.fromCorner.x), std::max(0.f, s.fromCorner.y)};
  ControlPlacement candidate = placement_;
  setSpot(candidate, picked_, s);
  tryPlacement(candidate);
}

void LayoutEditor::resize(float factor) {
  ControlSpot s = spotOf(picked_);
  // At a side of 300, a factor of 1.2 asks for 360 and gets 320. The centre stays put, since just
  // the side changes.
  s.side = std::clamp(s.side * factor, 70.f, 320.f);
  ControlPlacement candidate = placement_;
  setSpot(candidate, picked_, s);
  tryPlacement(candidate);
}

void LayoutEditor::resetLayout() {
  placement_ = {};
  storePlacement(engine().store(), placement_);
  layOut();
}

bool LayoutEditor::tryPlacement(const ControlPlacement& candidate) {
  // A refusal changes nothing, so the control stays where it last fitted and the drag can go on
  // from there.
  if (!placementFits(engine().screenSize(), wantedScale(), candidate)) return false;
  placement_ = candidate;
  storePlacement(engine().store(), placement_);
  layOut();
  return true;
}

// The spot as the plan shows it now: the stored one, or the default.
ControlSpot LayoutEditor::spotOf(Part part) const {
  const Rect r = part == Part::Joystick ? plan_.joystick : part == Part::Jump ? plan_.jump : plan_.attack;
  const Vec2 c = centre(r);
  const float x = part == Part::Joystick ? c.x : plan_.canvas.x - c.x;
  return {{x, plan_.canvas.y - c.y}, r.w};
}

void LayoutEditor::setSpot(ControlPlacement& p, Part part, const ControlSpot& s) const {
  // Every spot is written, so the ones not moved keep the place they show.
  if (!p.joystick) p.joystick = spotOf(Part::Joystick);
  if (!p.jump) p.jump = spotOf(Part::Jump);
  if (!p.attack) p.attack = spotOf(Part::Attack);
  (part == Part::Joystick ? p.joystick : part == Part::Jump ? p.jump : p.attack) = s;
}

void LayoutEditor::layOut() {
  laidOutFor_ = engine().screenSize();
  plan_ = planHud(laidOutFor_, wantedScale(), placement_);
  if (auto* rt = gameObject().get<engine::RectTransform>()) rt->canvasScale = plan_.canvasScale;
  place(joystick.get(), plan_.joystick);
  place(jump.get(), plan_.jump);
  place(attack.get(), plan_.attack);
  place(eat.get(), plan_.eat);
  place(throwButton.get(), plan_.throwButton);
  place(health.get(), plan_.health);
  place(levelText.get(), plan_.levelText);
  place(bar.get(), plan_.bar);
  place(inventoryButton.get(), plan_.inventoryButton);
  place(pause.get(), plan_.pause);
  place(toolbar.get(), plan_.longInventory);
  place(hint.get(), plan_.lowerScreen);
  // grab() relies on these tints to show a new pick, even when no control has moved.
  tint(joystick.get(), picked_ == Part::Joystick ? kPickedTint : kPlainTint);
  tint(jump.get(), picked_ == Part::Jump ? kPickedTint : kPlainTint);
  tint(attack.get(), picked_ == Part::Attack ? kPickedTint : kPlainTint);
}

}  // namespace game
