#pragma once
#include <cstdint>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace game {

// Two instances: on the pause button, where a click (or Esc, or the window
// losing focus during play) pauses; and on the pause panel "PauseUI",
// where a tap anywhere but the back button resumes.
class pauseButton : public engine::Behaviour<pauseButton> {
 public:
  engine::ObjectRef pauseButton2;  // the pause button; its parent is the control group
  engine::ObjectRef backButton;    // the panel's back-to-menu button (menuButtonUI)

  void onClickPause();
  void onEnable() override;
  void update() override;

 private:
  bool onPausePanel() const;
  bool pointerOverBackButton() const;
  bool playing() const;
  void resume();
  uint64_t shownInFrame_ = 0;
};

}  // namespace game
