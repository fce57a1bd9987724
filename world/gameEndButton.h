#pragma once
#include "platform/Component.h"
#include "platform/Engine.h"

namespace game {

// A full-screen end card: any pointer press goes back to the menu.
class gameEndButton : public engine::Behaviour<gameEndButton> {
 public:
  void update() override {
    if (engine().input().pointerDown()) engine().loadScene(kMenuScene);
  }

 private:
  static constexpr int kMenuScene = 0;
};

}  // namespace game
