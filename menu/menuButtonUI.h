#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/RenderBackend.h"

namespace game {

// A button of the menu scene, or the pause panel's way back to the menu.
class menuButtonUI : public engine::Behaviour<menuButtonUI> {
 public:
  bool haveLoadGame = false;               // a saved game exists (load and play buttons)
  engine::ObjectRef newGameSure;           // the start-over confirmation panel
  engine::ObjectRef leftColorButton;       // the colour chooser's left arrow
  std::vector<engine::SpritePtr> soundSprites;  // 0: sound off, 1: sound on
  engine::ObjectRef settingsUI;            // the settings panel
  bool over = false;                       // a pointer is over this button

  void awake() override;
  void onPointerEnter() override { over = true; }
  void onPointerExit() override { over = false; }

  // Play: after a short beat, the level scene.
  void newGame();
  // Back to the menu from the pause panel, the game running again.
  void onClickBackPause();

 private:
  engine::Routine waitAndStartGame();
};

}  // namespace game
