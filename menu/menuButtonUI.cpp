#include "menu/menuButtonUI.h"

#include "platform/Engine.h"

namespace game {

namespace {
constexpr int kMenuScene = 0, kLevelScene = 1;
constexpr double kPlayDelay = 0.15;
}  // namespace

void menuButtonUI::awake() { haveLoadGame = false; }

void menuButtonUI::newGame() { startRoutine(waitAndStartGame()); }

engine::Routine menuButtonUI::waitAndStartGame() {
  co_await engine::wait(kPlayDelay);
  engine().loadScene(kLevelScene);
}

void menuButtonUI::onClickBackPause() {
  engine().setTimeScale(1);
  engine().loadScene(kMenuScene);
}

}  // namespace game
