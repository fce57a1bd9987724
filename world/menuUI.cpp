#include "world/menuUI.h"

#include "platform/Engine.h"
#include "world/LevelChoice.h"
#include "world/LevelLayouts.h"
#include "world/SavedState.h"
#include "world/display.h"

namespace game {

namespace {
constexpr double kSceneDelay = 0.2;
const char* kLevelScene = "Staza1";
const char* kMenuScene = "Menu";
}  // namespace

void menuUI::OnClickNext() {
  if (leaving_) return;
  leaving_ = true;
  display* d = display::find();
  if (d) d->showAd();
  engine::Store& store = engine().store();
  // A file level has no next one: back where it was started from, the
  // stored level as it was.
  if (d && d->fileLevel()) return startRoutine(waitAndLoadScene(d->levelChoice->backScene));
  const char* next = kMenuScene;
  if (storedLevel(store) < kLevelCount && d) {
    ++d->globalLevel;
    store.setInt(keys::globalLevel, d->globalLevel);
    next = kLevelScene;
  }
  startRoutine(waitAndLoadScene(next));
}

void menuUI::OnClickRetry() {
  if (leaving_) return;
  leaving_ = true;
  if (display* d = display::find()) d->showAd();
  startRoutine(waitAndLoadScene(kLevelScene));
}

// The name is taken by value so that it survives the wait after the caller has returned.
engine::Routine menuUI::waitAndLoadScene(std::string scene) {
  co_await engine::wait(kSceneDelay);
  engine().loadScene(scene);
}

}  // namespace game
