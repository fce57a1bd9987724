#pragma once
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

struct UiThing {
  std::string name;
  Rect rect;              // screen pixels, origin top-left
  bool active = false;    // active in hierarchy
  bool takesTouches = false;  // a raycast target: a touch on it never reaches the world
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
  // Changes whenever a thing may have come, gone or been renamed: while it
  // stays, an id keeps its name (a sight made by hand may keep it 0 so).
  uint64_t roster = 0;
  std::vector<UiThing> ui;
  Vec2 camera;                  // world point at the centre of the screen
  float pixelsPerUnit = 1;
  Vec2 screen;

  Vec2 toScreen(Vec2 world) const {
    return {screen.x / 2 + (world.x - camera.x) * pixelsPerUnit, screen.y / 2 - (world.y - camera.y) * pixelsPerUnit};
  }
  const UiThing* uiNamed(const std::string& name) const {
    for (const UiThing& u : ui)
      if (u.name == name) return &u;
    return nullptr;
  }
  bool shown(const std::string& name) const {
    const UiThing* u = uiNamed(name);
    return u && u->active;
  }
  // Whether a touch at this screen point would land on the HUD instead of the world.
  bool uiCovers(Vec2 screenPoint) const {
    for (const UiThing& u : ui)
      if (u.active && u.takesTouches && u.rect.contains(screenPoint)) return true;
    return false;
  }
};

}  // namespace bot
