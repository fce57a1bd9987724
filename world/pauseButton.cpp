#include "world/pauseButton.h"

#include "menu/menuButtonUI.h"
#include "platform/Engine.h"
#include "world/display.h"

namespace game {

using engine::GameObject;

namespace {
const char* kPausePanelName = "PauseUI";

void setShown(GameObject* obj, bool shown) {
  if (obj) obj->setActive(shown);
}
}  // namespace

bool pauseButton::onPausePanel() const { return gameObject().name() == kPausePanelName; }

bool pauseButton::pointerOverBackButton() const {
  GameObject* back = backButton.get();
  auto* ui = back ? back->get<menuButtonUI>() : nullptr;
  return ui && ui->over;
}

// Only a running level is paused by Esc or by losing focus.
bool pauseButton::playing() const {
  const display* d = display::find();
  return engine().timeScale() != 0 && d && d->playing();
}

void pauseButton::onClickPause() {
  display* d = display::find();
  if (!d) return;
  d->encodeData();
  setShown(d->pauseUI.get(), true);
  setShown(backButton.get(), true);
  setShown(gameObject().parent(), false);
  engine().setTimeScale(0);
}

void pauseButton::resume() {
  if (GameObject* button = pauseButton2.get()) setShown(button->parent(), true);
  engine().setTimeScale(1);
  if (display* d = display::find()) setShown(d->pauseUI.get(), false);
  setShown(backButton.get(), false);
}

// The press that opened the panel must not also close it, nor the one
// that closed it open it again.
void pauseButton::onEnable() { shownInFrame_ = engine().time().frameCount; }

void pauseButton::update() {
  const engine::Input& in = engine().input();
  const bool fresh = engine().time().frameCount == shownInFrame_;
  const bool pauseKey = in.buttonDown(engine::VirtualButton::Pause) && !fresh;
  if (onPausePanel()) {
    // Esc or the pad's Start resumes as well as pausing.
    if ((in.pointerDown() && !fresh && !pointerOverBackButton()) || pauseKey) resume();
    return;
  }
  if ((pauseKey || in.focusLost()) && playing()) onClickPause();
}

}  // namespace game
