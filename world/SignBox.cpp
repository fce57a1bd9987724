/*
 * Polls the keyboard session every frame to show or hide the box and mirror the typed text, while
 * confirm() and cancel() only finish the active session and leave the box itself to update().
 */
#include "world/SignBox.h"

#include "platform/Engine.h"
#include "platform/Ui.h"
#include "world/display.h"

namespace game {

namespace {
bool shown(const engine::ObjectRef& panel) {
  const engine::GameObject* o = panel.get();
  return o && o->activeSelf();
}
}  // namespace

bool SignBox::underPanel() const {
  const display* d = display::find();
  return d && (shown(d->pauseUI) || shown(d->levelCompletedUI) || shown(d->levelFailedUI));
}

void SignBox::update() {
  engine::ScreenKeyboard& keyboard = engine().keyboard();
  const engine::KeyboardHandle session = keyboard.session();
  const bool covered = session && underPanel();
  // Set before the early return, so a frame without a session resets the flag to false.
  keyboard.setCovered(covered);
  engine::GameObject* cover = box.get();
  if (cover) cover->setActive(session && !covered);
  if (!session) return;
  // The underscore is added for display only: "abc" shows as "abc_" and the session's text stays
  // "abc".
  if (auto* t = typed.get() ? typed.get()->get<engine::Text>() : nullptr) t->text = session->text() + "_";
}

void SignBox::confirm() {
  if (engine::KeyboardHandle s = engine().keyboard().active()) s->finish(engine::KeyboardStatus::Done);
}

void SignBox::cancel() {
  if (engine::KeyboardHandle s = engine().keyboard().active()) s->finish(engine::KeyboardStatus::Canceled);
}

}  // namespace game
