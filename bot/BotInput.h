#pragma once
#include <string>
#include <variant>

#include "bot/Sight.h"

namespace bot {

// The inputs a player has, and nothing else: the bot's only way to act.
// Each becomes one line of a script, run by the same player as --script.
struct Joy {
  float h = 0, v = 0;
};
struct Press {
  std::string name;
};
struct Down {
  std::string name;
};
struct Up {
  std::string name;
};
struct Drag {
  std::string from, to;
};
struct TapWorld {
  Vec2 at;
};
struct TapScreen {
  Vec2 at;
};
struct Key {
  std::string text;
};
using Input = std::variant<Joy, Press, Down, Up, Drag, TapWorld, TapScreen, Key>;

// "t=SECONDS command args". The time is cut (not rounded) to four decimals:
// the line is then due at exactly the frame it was given in, never a frame late.
std::string scriptLine(double time, const Input& input);
std::string scriptTime(double time);

}  // namespace bot
