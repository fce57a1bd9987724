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
class Scene;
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
  void findCopies(const engine::Scene& scene);
  void seeThings(const engine::Scene& scene, const engine::GameObject* blocksFolder);
  void seeUi(const engine::GameObject& o, Rect parent, float unit, bool parentActive, size_t& used);

  std::unordered_map<uint32_t, Facts> facts_;  // its elements stay where they are as it grows
  std::vector<std::pair<size_t, const Facts*>> copies_;  // by place in the scene's list
  uint64_t rosterAt_ = 0;  // the scene's roster they were found in
  std::vector<uint64_t> readAt_;     // by place in the sight's things: the chain's last change when read
  struct Read {
    uint32_t serial = 0;
    uint64_t changedAt = 0;
  };
  std::vector<Read> uiRead_;         // by place in the sight's HUD: whose name it holds
  Sight sight_;
};

}  // namespace bot
