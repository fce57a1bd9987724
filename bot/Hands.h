#pragma once
#include <string>
#include <vector>

#include "bot/BotInput.h"

namespace bot {

// Turns what the bot wants into inputs at a pace a touch screen takes:
// the joystick changes only when its value does, and one tap, press or
// drag at a time, each given the frames it needs to finish.
class Hands {
 public:
  void beginFrame();
  // This frame's inputs, until the next frame begins.
  const std::vector<Input>& take() const;

  void joy(float h, float v);
  void release() { joy(0, 0); }
  // Each returns whether the input was given now (false: the hand is busy).
  bool tapWorld(Vec2 at);
  bool press(const std::string& name);
  bool drag(const std::string& from, const std::string& to);
  bool free() const { return busyFrames_ == 0; }
  Vec2 joystick() const { return held_; }
  // A last input that makes the record run to this frame.
  void markEnd();

 private:
  bool use(int frames);

  std::vector<Input> out_;
  Vec2 held_;
  bool joyGiven_ = false;
  int busyFrames_ = 0;
};

}  // namespace bot
