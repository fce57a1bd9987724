/*
 * Lets the player rebind controls: a picked box waits for one captured press, which is bound,
 * stored and shown. pick() records the box in picking_ and starts the input's capture; update()
 * collects the result and hands it to take(), which binds it or leaves the pick waiting. picking_
 * steers both the capture and the labels, so a change to it while the panel is shown is followed
 * by refresh(). arrange() stands apart and just positions the rows.
 */
#include "menu/ControlsPanel.h"

#include <string>
#include <string_view>

#include "platform/Engine.h"
#include "platform/Ui.h"

namespace game {

using engine::Action;
using engine::GameObject;

namespace {

// kRowWidth: the label and three boxes of a row, as the screen builds them.
constexpr float kTop = 96, kRowPitch = 46, kRowWidth = 530, kColumnGap = 40;
constexpr int kFirstColumnRows = 10;  // moves and actions; the slots go beside them
constexpr std::string_view kGiveUpKey = "Escape";  // gives up a pick rather than being bound
const char* kIdleHint = "Pick a box, then press the new key or button";

// The text may sit on the object or on a child: without a Text of its own, the first child that
// has one is used.
void setText(GameObject* o, const std::string& text) {
  if (!o) return;
  auto* t = o->get<engine::Text>();
  if (!t)
    for (GameObject* c : o->children())
      if ((t = c->get<engine::Text>())) break;
  if (t) t->text = text;
}

// Child 0 of a row is its label, so slot 0 is child 1 and the pad box comes after the keys. A
// missing row gives nullptr, which setText() accepts.
GameObject* cell(const std::vector<engine::ObjectRef>& rows, Action a, int slot) {
  GameObject* row = size_t(a) < rows.size() ? rows[size_t(a)].get() : nullptr;
  return row ? row->child(size_t(slot) + 1) : nullptr;
}

}  // namespace

void ControlsPanel::onEnable() {
  picking_.reset();
  refresh();
}

void ControlsPanel::onDisable() {
  if (picking_) engine().input().cancelCapture();
  picking_.reset();
}

void ControlsPanel::update() {
  if (!picking_) return;
  engine::Input& in = engine().input();
  if (auto got = in.takeCaptured()) take(*got);
  // A press of the wrong kind leaves the pick standing, so a capture that has ended is started
  // again here; otherwise the box would go on waiting with nothing listening.
  if (picking_ && !in.capturing()) in.startCapture();
}

void ControlsPanel::pick(Action a, int slot) {
  const bool same = picking_ && picking_->first == a && picking_->second == slot;
  picking_.reset();
  engine().input().cancelCapture();
  if (!same) {
    picking_ = std::pair{a, slot};
    engine().input().startCapture();
  }
  refresh();
}

// A key for a key box, a pad button for the pad box; anything else waits on.
void ControlsPanel::take(const engine::Control& c) {
  // Copied out of picking_, so both stay valid after the resets below. The caller must have a pick
  // pending.
  const auto [action, slot] = *picking_;
  // Tested before the kind of control, so Escape also gives up a pad pick.
  if (!c.pad && c.name == kGiveUpKey) {
    picking_.reset();
    return refresh();
  }
  if (c.pad != (slot == kPadSlot)) return;
  engine().bindings().bind(action, c.pad ? 0 : slot, c);
  picking_.reset();
  save();
  refresh();
}

void ControlsPanel::resetDefaults() {
  engine().bindings() = engine::InputBindings::defaults();
  picking_.reset();
  engine().input().cancelCapture();
  save();
  refresh();
}

void ControlsPanel::save() { engine().bindings().save(engine().store()); }

void ControlsPanel::refresh() {
  const engine::InputBindings& b = engine().bindings();
  for (int i = 0; i < engine::kActionCount; ++i) {
    const Action a = Action(i);
    for (int slot = 0; slot <= kPadSlot; ++slot) {
      const bool waiting = picking_ && picking_->first == a && picking_->second == slot;
      const engine::Control now{slot == kPadSlot, slot == kPadSlot ? b.pad(a) : b.key(a, slot)};
      setText(cell(rows, a, slot), waiting ? "press..." : engine::controlLabel(now));
    }
  }
  std::string words = kIdleHint;
  if (picking_)
    words = std::string(picking_->second == kPadSlot ? "Press a pad button for " : "Press a key for ") +
            engine::actionInfo(picking_->first).label + ", or pick the box again";
  setText(hint.get(), words);
}

// The rows centred between the frame's sides.
void ControlsPanel::arrange(int columns) {
  const auto* box = gameObject().get<engine::RectTransform>();
  const float used = columns > 1 ? 2 * kRowWidth + kColumnGap : kRowWidth;
  const float side = box ? (box->size.x - used) / 2 : 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    GameObject* row = rows[i].get();
    auto* rt = row ? row->get<engine::RectTransform>() : nullptr;
    if (!rt) continue;
    const bool second = columns > 1 && int(i) >= kFirstColumnRows;
    const size_t line = second ? i - kFirstColumnRows : i;
    rt->anchor = {0, 0};
    rt->pivot = {0, 0};
    // With two columns in a box 1160 wide, side is (1160 - 1100) / 2 = 30; row 12 then lands at x
    // = 30 + 570 = 600 and y = 96 + 46 * 2 = 188.
    rt->offset = {side + (second ? kRowWidth + kColumnGap : 0), kTop + kRowPitch * float(line)};
  }
}

}  // namespace game
