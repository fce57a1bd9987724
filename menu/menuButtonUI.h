#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/RenderBackend.h"

namespace game {

// A button of the menu scene, or the pause panel's way back to the menu.
// Each click calls one operation; some depend on the button's own name
// ("loadGame", "newGame", "sound", "resetButton"), read when it is created.
class menuButtonUI : public engine::Behaviour<menuButtonUI> {
 public:
  bool haveLoadGame = false;                    // a saved game exists (load and play buttons)
  engine::ObjectRef newGameSure;                // the start-over confirmation panel
  engine::ObjectRef leftColorButton;            // the colour chooser's left arrow (layout only)
  std::vector<engine::SpritePtr> soundSprites;  // 0: sound off, 1: sound on
  engine::ObjectRef settingsUI;                 // the settings panel
  bool over = false;                            // a pointer is over this button

  void awake() override;
  void onPointerEnter() override { over = true; }
  void onPointerExit() override { over = false; }

  // Play: the confirmation when a saved game exists, otherwise the MAX
  // interstitial if ready, the banner hidden, and after a short beat the level.
  void newGame();
  void loadGame();
  void exitGame();
  void onClickYes();
  void onClickNo();
  void onClickSound();
  void onClickReset();
  void onClickSettings();
  void onClickExitSettings();
  // Back to the menu from the pause panel, the game running again.
  void onClickBackPause();
  // The create button: the level editor.
  void onClickCreate();

 private:
  engine::Routine waitAndStartGame();
  void dim();
  void showSoundSprite(size_t which);
};

}  // namespace game
