#pragma once
#include <string>
#include <string_view>

namespace engine {
class Engine;
class GameObject;
class Scene;
}  // namespace engine

namespace game {

// Numbers in a dump: rounded to 4 decimals, then the shortest text with at
// least one decimal digit ("1.0", "0.55", "-3.2"), never "-0.0", so a float
// that is 4.8000002 reads as 4.8 and dumps compare as text.
std::string formatNumber(double value);
// A JSON string literal with its quotes: ", \ and control characters are
// escaped, UTF-8 passes through (broken sequences become U+FFFD).
std::string jsonString(std::string_view text);

// The player: the first live object named "stick" that carries the player
// behaviour (else the first one with that name), or nullptr.
engine::GameObject* findPlayer(const engine::Scene& scene);

// One snapshot in JSON Lines: a line per live template copy and the player,
// in creation order, then the state line. Every line ends with "\n".
std::string snapshot(engine::Engine& engine);

}  // namespace game
