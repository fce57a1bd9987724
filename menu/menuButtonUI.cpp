/*
 * Runs the menu's buttons: each one sets itself up from the store when created, and its clicks
 * then change the store, panels or scene. Choices reach the level scene through the store, so they
 * are written before the scene is loaded. Whether a saved game exists is read once, at creation,
 * and steers both the play and load clicks.
 */
#include "menu/menuButtonUI.h"

#include "ads/AppLovin.h"
#include "ads/admob.h"
#include "menu/SavedGame.h"
#include "menu/UiSettings.h"
#include "platform/Engine.h"
#include "platform/Ui.h"
#include "world/LevelChoice.h"
#include "world/SavedState.h"
#include "world/display.h"

namespace game {

using engine::GameObject;

namespace {
constexpr int kMenuScene = 0, kLevelScene = 1, kEditorScene = 2;
constexpr double kPlayDelay = 0.15;
constexpr engine::Color kDimmed{1, 1, 1, 0.5f};

void setShown(const engine::ObjectRef& ref, bool shown) {
  if (GameObject* o = ref.get()) o->setActive(shown);
}
}  // namespace

void menuButtonUI::awake() {
  haveLoadGame = false;
  const engine::Store& store = engine().store();
  const std::string& name = gameObject().name();
  // A button with another name keeps haveLoadGame false, so loadGame does nothing on it and
  // newGame starts without asking.
  if (name == "loadGame") {
    haveLoadGame = hasSavedGame(store);
    if (!haveLoadGame) dim();
  } else if (name == "newGame") {
    haveLoadGame = hasSavedGame(store);
  } else if (name == "sound") {
    // A missing key counts as sound on, so the picture changes only for a stored 0.
    if (store.getInt(keys::sound, 1) == 0) showSoundSprite(0);
  } else if (name == "resetButton") {
    if (store.getInt(keys::reset, 0) == 0) dim();
  }
}

// Its label and icon fade with it, so an inert button reads as one.
void menuButtonUI::dim() {
  if (auto* image = gameObject().get<engine::Image>()) image->color = kDimmed;
  for (GameObject* part : gameObject().children()) {
    // Only the alpha changes here, so labels and icons keep their own colours, unlike the button's
    // image.
    if (auto* label = part->get<engine::Text>()) label->color.a = kDimmed.a;
    if (auto* icon = part->get<engine::Image>()) icon->color.a = kDimmed.a;
  }
}

void menuButtonUI::showSoundSprite(size_t which) {
  auto* image = gameObject().get<engine::Image>();
  if (image && which < soundSprites.size()) image->sprite = soundSprites[which];
}

void menuButtonUI::newGame() {
  if (haveLoadGame) {
    // Nothing is stored yet; onClickYes does the clearing and loads the level.
    setShown(newGameSure, true);
    return;
  }
  if (AppLovin* max = AppLovin::find()) max->showInit();
  // This arms the reset button, which is dimmed at 0 and acts only on 1.
  engine().store().setInt(keys::reset, 1);
  if (admob* ads = admob::find()) ads->HideBanner();
  startRoutine(waitAndStartGame());
}

engine::Routine menuButtonUI::waitAndStartGame() {
  co_await engine::wait(kPlayDelay);
  engine().loadScene(kLevelScene);
}

void menuButtonUI::loadGame() {
  if (!haveLoadGame) return;
  // Must precede the scene load; onClickYes writes 0 here for a fresh start.
  engine().store().setInt(keys::loadGame, 1);
  engine().loadScene(kLevelScene);
}

void menuButtonUI::exitGame() { engine().quit(); }

void menuButtonUI::onClickYes() {
  engine::Store& store = engine().store();
  store.writeTogether([&] {  // one commit: a crash never leaves a half-cleared store
    store.deleteAllExcept(preferenceKeys());
    store.setInt(keys::loadGame, 0);
  });
  engine().loadScene(kLevelScene);
}

void menuButtonUI::onClickNo() {
  // Relies on the button being a direct child of the panel it closes.
  if (GameObject* panel = gameObject().parent()) panel->setActive(false);
}

void menuButtonUI::onClickSound() {
  engine::Store& store = engine().store();
  const bool wasOn = store.getInt(keys::sound, 1) != 0;
  store.setInt(keys::sound, wasOn ? 0 : 1);
  // The sprite index equals the value just stored: from on, both are 0.
  showSoundSprite(wasOn ? 0 : 1);
}

void menuButtonUI::onClickReset() {
  engine::Store& store = engine().store();
  if (store.getInt(keys::reset, 0) != 1) return;
  // Read before the wipe so that it can be written back afterwards.
  const int sound = store.getInt(keys::sound, 1);
  store.writeTogether([&] {  // one commit: the sound setting is never lost on the way
    store.deleteAllExcept(preferenceKeys());
    store.setInt(keys::sound, sound);
  });
  dim();
}

void menuButtonUI::onClickSettings() {
  GameObject* panel = settingsUI.get();
  if (panel) panel->setActive(!panel->activeSelf());
}

void menuButtonUI::onClickExitSettings() { setShown(settingsUI, false); }

void menuButtonUI::onClickBackPause() {
  // Set before the branch, so both ways out restore normal speed.
  engine().setTimeScale(1);
  // A level file goes back where it was started from (the editor after a test).
  const display* d = display::find();
  if (d && d->fileLevel()) return engine().loadScene(d->levelChoice->backScene);
  engine().loadScene(kMenuScene);
}

void menuButtonUI::onClickCreate() { engine().loadScene(kEditorScene); }

}  // namespace game
