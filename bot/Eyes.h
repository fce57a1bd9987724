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

// Copies what the bot may know out of the running level scene, frame after
// frame: the level's objects, the player, the inventory, the counters, and
// the HUD when asked. It only reads; the bot never gets a handle on anything
// it could change. What an object is (its name, kind, what it gives) is read
// once in its life, the rest again only when the engine says it changed, and
// each sight is written over the last one's buffers: it holds until the
// next look.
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
  // What every frame reads comes first.
  struct Copy {
    size_t place = 0;
    const Facts* facts = nullptr;
    uint32_t serial = 0;
    std::array<uint32_t, 4> chain{};  // slots of it and its parents
    uint32_t links = 0;   // of them in `chain`; 0: more than it holds, walked every time
    uint64_t seenAt = 0;  // their latest change when last looked at; 0: never
    // When what was read of it (in read_) was, and where in the sight's list it went last.
    uint64_t readAt = 0;
    uint32_t placedAt = 0;
    bool active = false;
    bool isThing = false;  // not without a collider (spent explosives, remains)
    bool moves = false;    // a body or health to read every frame
    bool placed = false;
  };
  void findCopies(const engine::Scene& scene);
  static uint64_t latestChange(const engine::Scene& scene, const Copy& c);
  static void relink(Copy& c, const engine::GameObject& o);
  void seeThings(const engine::Scene& scene, const engine::GameObject* blocksFolder);

  // The scene's HUD, for the frame looked at: the buttons by name (found
  // again once objects come, go, are renamed or move), walked for a touch.
  class HudView final : public Hud {
   public:
    void at(engine::Scene* scene, Vec2 screen) { scene_ = scene, screen_ = screen; }
    bool shown(const std::string& name) const override;
    bool covers(Vec2 screenPoint) const override;

   private:
    void index() const;
    engine::Scene* scene_ = nullptr;
    Vec2 screen_;
    mutable uint64_t indexedAt_ = 0;  // the roster the names are from
    mutable std::unordered_map<std::string, std::vector<const engine::GameObject*>> byName_;  // in walk order
  };

  std::unordered_map<uint32_t, Facts> facts_;  // its elements stay where they are as it grows
  std::vector<Copy> copies_, before_;
  std::vector<Thing> read_, readBefore_;  // what was read of each copy, beside it
  struct Known {
    uint32_t serial = 0;
    uint64_t changedAt = 0;
    const Facts* facts = nullptr;
  };
  std::vector<Known> bySlot_;  // by the scene's slots
  uint64_t rosterAt_ = 0;  // the scene's roster they were found in
  HudView hud_;
  uint64_t indexedAt_ = 0;  // the things' change the sight's index is of
  Sight sight_;
};

}  // namespace bot
