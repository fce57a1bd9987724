#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace bot {

using engine::Rect;
using engine::Vec2;

// What a thing in the level is, as far as the bot's tactics care.
enum class ThingKind {
  Block,    // anything else standing in the level
  Lucky,
  Tnt,
  Creeper,
  Zombie,
  Spawner,
  Fire,
  Lava,
  Cactus,
  Ladder,
  Door,
  Animal,   // pigs and chickens
  Item,     // lying in the world, picked up by walking into it
};
inline constexpr size_t kThingKinds = size_t(ThingKind::Item) + 1;

// One live, active object of the level, copied out of the scene.
struct Thing {
  uint32_t id = 0;       // stable for the object's life
  std::string name;      // template name, without "(Clone)"
  ThingKind kind = ThingKind::Block;
  Vec2 centre;           // the object's position
  Vec2 lo, hi;           // the union of its enabled colliders
  bool solid = false;    // an enabled collider that is not a trigger
  bool loose = false;    // not one of the level's blocks (items, spawned zombies)
  bool building = false; // its kind (for an item: what it places) is a solid block to stand on
  bool food = false;     // an item one can eat
  Vec2 velocity;         // dynamic bodies
  float scaleX = 1;      // creatures face where they walk (negative: walking right)
  int health = 0;        // zombies and creepers: what a hit has left them
};

struct Slot {
  std::string name;       // empty: nothing
  int count = 0;
  int index = 0;          // item index
  bool building = false;  // places a solid block a player can stand on
  bool food = false;
};

// The HUD as a touch meets it, read from the scene when asked: the bot asks
// after a few buttons a frame, and after what lies under a point only when
// it taps the world. It answers for the frame of the sight it came with.
class Hud {
 public:
  // Shown, so a touch can reach it (each name is the HUD's only one).
  virtual bool shown(const std::string& name) const = 0;
  // A touch at this screen point (pixels, origin top-left) lands on the HUD instead of the world.
  virtual bool covers(Vec2 screenPoint) const = 0;

 protected:
  ~Hud() = default;
};

struct PlayerSight {
  bool present = false;
  Vec2 centre;
  Vec2 velocity;
  float health = 0;
  bool live = false;
  bool attack = false;
  bool onGround = false;
  bool onLadder = false;
  bool runningLeft = false, runningRight = false;
};

// Everything the bot knows in one frame, before it acts.
struct Sight {
  double time = 0;  // unscaled seconds since the first frame
  bool inLevel = false;  // the level scene, with its world manager
  int level = 0;
  PlayerSight player;
  std::vector<Slot> slots;  // 21: 0..6 the bar, 7..20 the long inventory
  int selected = 0;
  int luckyCount = 0, luckyDestroyed = 0;
  bool finished = false;        // the level-completed panel is up
  bool failed = false;          // the level-failed panel is up
  bool longInventoryShown = false;
  std::vector<Thing> things;
  // Where in `things` each kind's are, in order: tactics ask after a kind
  // or two many times a frame. A sight made by hand may leave it unbuilt
  // (`indexed` false): its things are then looked through.
  std::array<std::vector<uint32_t>, kThingKinds> byKind;
  bool indexed = false;
  void index() {
    for (auto& k : byKind) k.clear();
    for (size_t i = 0; i < things.size(); ++i) byKind[size_t(things[i].kind)].push_back(uint32_t(i));
    indexed = true;
  }
  // Calls f(thing) for each thing of the kind, in order.
  template <class F>
  void eachOf(ThingKind kind, F&& f) const {
    if (!indexed) {
      for (const Thing& t : things)
        if (t.kind == kind) f(t);
      return;
    }
    for (uint32_t i : byKind[size_t(kind)]) f(things[i]);
  }
  // The same for things of either kind, in their order.
  template <class F>
  void eachOf(ThingKind a, ThingKind b, F&& f) const {
    if (!indexed) {
      for (const Thing& t : things)
        if (t.kind == a || t.kind == b) f(t);
      return;
    }
    const auto& as = byKind[size_t(a)];
    const auto& bs = byKind[size_t(b)];
    size_t i = 0, j = 0;
    while (i < as.size() || j < bs.size())
      f(things[j == bs.size() || (i < as.size() && as[i] < bs[j]) ? as[i++] : bs[j++]]);
  }
  // Changes whenever a thing may have come, gone or been renamed: while it
  // stays, an id keeps its name (a sight made by hand may keep it 0 so).
  uint64_t roster = 0;
  // Changes whenever any thing may have changed other than in speed or
  // health, or come or gone (a sight made by hand may keep it 0: then what
  // is built from it looks at every thing).
  uint64_t thingsChangedAt = 0;
  const Hud* hud = nullptr;     // none: nothing is shown
  Vec2 camera;                  // world point at the centre of the screen
  float pixelsPerUnit = 1;
  Vec2 screen;

  Vec2 toScreen(Vec2 world) const {
    return {screen.x / 2 + (world.x - camera.x) * pixelsPerUnit, screen.y / 2 - (world.y - camera.y) * pixelsPerUnit};
  }
  bool shown(const std::string& name) const { return hud && hud->shown(name); }
  // Whether a touch at this screen point would land on the HUD instead of the world.
  bool uiCovers(Vec2 screenPoint) const { return hud && hud->covers(screenPoint); }
};

}  // namespace bot
