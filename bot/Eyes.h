#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bot/Sight.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace bot {

// Copies what the bot may know out of the running level scene: the level's
// objects, the player, the inventory, the counters and the HUD. It only
// reads; the bot never gets a handle on anything it could change.
Sight look(engine::Engine& engine, double time);

// The same, frame after frame: what an object is (its name, kind, what it
// gives) is read once in its life, and each sight is written over the last
// one's buffers.
class Eyes {
 public:
  const Sight& look(engine::Engine& engine, double time);

  // What an object is, for as long as it keeps its name.
  struct Facts {
    std::string fullName;
    bool copy = false;  // of a template: a thing of the level
    std::string name;
    ThingKind kind = ThingKind::Block;
    bool building = false, food = false;
  };

 private:
  const Facts& factsOf(const engine::GameObject& o);

  std::unordered_map<uint32_t, Facts> facts_;  // its elements stay where they are as it grows
  std::vector<std::pair<uint32_t, const Facts*>> byPlace_;  // by place in the scene's list
  Sight sight_;
};

}  // namespace bot
