#pragma once
#include <array>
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
  // A template copy by its place in the scene's list, and what was found of it last.
  struct Copy {
    size_t place = 0;
    const Facts* facts = nullptr;
    uint32_t serial = 0;
    std::array<uint32_t, 4> chain{};  // slots of it and its parents
    size_t links = 0;     // of them in `chain`; 0: more than it holds, walked every time
    uint64_t seenAt = 0;  // their latest change when last looked at; 0: never
    bool active = false;
    // What was read of it, when, and where in the sight's list it went last.
    Thing thing;
    uint64_t readAt = 0;
    bool isThing = false;  // not without a collider (spent explosives, remains)
    bool moves = false;    // a body or health to read every frame
    bool placed = false;
    size_t placedAt = 0;
  };
  void findCopies(const engine::Scene& scene);
  static uint64_t latestChange(const engine::Scene& scene, const Copy& c);
  static void relink(Copy& c, const engine::GameObject& o);
  void seeThings(const engine::Scene& scene, const engine::GameObject* blocksFolder);
  void seeUi(const engine::GameObject& o, Rect parent, float unit, bool parentActive, size_t& used);

  std::unordered_map<uint32_t, Facts> facts_;  // its elements stay where they are as it grows
  std::vector<Copy> copies_, before_;
  struct Known {
    uint32_t serial = 0;
    uint64_t changedAt = 0;
    const Facts* facts = nullptr;
  };
  std::vector<Known> bySlot_;  // by the scene's slots
  uint64_t rosterAt_ = 0;  // the scene's roster they were found in
  struct Read {
    uint32_t serial = 0;
    uint64_t changedAt = 0;
  };
  std::vector<Read> uiRead_;         // by place in the sight's HUD: whose name it holds
  Sight sight_;
};

}  // namespace bot
