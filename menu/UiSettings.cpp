/*
 * Converts the player's screen settings between store entries and typed values, and lists the keys
 * that a wipe must spare. Reads replace unusable values with defaults, while writes clamp the size
 * and erase empty spots.
 */
#include "menu/UiSettings.h"

#include <algorithm>

#include "platform/DesktopWindow.h"
#include "platform/InputBindings.h"
#include "platform/Store.h"

namespace game {

namespace {
std::optional<ControlSpot> storedSpot(const engine::Store& store, const char* key) {
  return parseControlSpot(store.getString(key, ""));
}

void storeSpot(engine::Store& store, const char* key, const std::optional<ControlSpot>& spot) {
  // No spot means no key: erasing it keeps an old position from coming back on the next read.
  if (spot)
    store.setString(key, formatControlSpot(*spot));
  else
    store.deleteKey(key);
}
}  // namespace

std::vector<std::string> preferenceKeys() {
  // menuButtonUI hands this list to deleteAllExcept, so a preference missing here is lost on a
  // reset.
  std::vector<std::string> out = engine::InputBindings::storeKeys();
  for (const char* k : {keys::uiScale, keys::layoutJoystick, keys::layoutJump, keys::layoutAttack}) out.push_back(k);
  for (const std::string& k : engine::DesktopWindow::storeKeys()) out.push_back(k);
  return out;
}

int storedUiScale(const engine::Store& store) {
  const int s = store.getInt(keys::uiScale, kUiScaleDefault);
  // Reading -1 gives the default, whereas storing -1 clamps it to 0.
  return s >= 0 && s < kUiScaleCount ? s : kUiScaleDefault;
}

void storeUiScale(engine::Store& store, int setting) {
  store.setInt(keys::uiScale, std::clamp(setting, 0, kUiScaleCount - 1));
}

ControlPlacement storedPlacement(const engine::Store& store) {
  return {storedSpot(store, keys::layoutJoystick), storedSpot(store, keys::layoutJump),
          storedSpot(store, keys::layoutAttack)};
}

void storePlacement(engine::Store& store, const ControlPlacement& p) {
  storeSpot(store, keys::layoutJoystick, p.joystick);
  storeSpot(store, keys::layoutJump, p.jump);
  storeSpot(store, keys::layoutAttack, p.attack);
}

}  // namespace game
