// The player's four contact rules: trigger stay/exit, solid enter/stay.
#include <algorithm>
#include <array>
#include <string_view>

#include "hazards/Creeper.h"
#include "hazards/Zombi.h"
#include "inventory/ItemStack.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "player/stick.h"
#include "world/Catalogue.h"
#include "world/display.h"

namespace game {

using engine::Collider;
using engine::GameObject;

namespace {

constexpr float kKnockBack = 500;
constexpr float kFireDamage = 8, kLavaDamage = 15, kCactusDamage = 5, kZombieDamage = 2;
constexpr int kHitDamage = 4;
constexpr float kHitForce = 1000;
constexpr int kDoorClip = 5, kHitClip = 14;

// The fifty kinds a player can pick up: item name -> item index.
struct Pickup {
  std::string_view name;
  int index;
};
constexpr std::array<Pickup, 50> kPickups{{
    {"grass", 0},       {"chest", 1},         {"leaves", 2},     {"wood", 3},          {"apple", 4},
    {"appleGolden", 5}, {"stone", 6},         {"lava", 7},       {"water", 8},         {"torch", 9},
    {"craftingTable", 10}, {"grana", 13},     {"sand", 14},      {"egg", 15},          {"wood2", 16},
    {"door", 17},       {"carrot", 18},       {"psenica", 19},   {"bread", 20},        {"merdevine", 21},
    {"stepenice", 22},  {"bookshelf", 23},    {"sign", 24},      {"chickenEat", 26},   {"diamondBlock", 28},
    {"stoneSword", 29}, {"goldBlock", 30},    {"brick", 31},     {"spawner", 32},      {"seno", 33},
    {"kaktus", 35},     {"vunaPlava", 37},    {"vunaCrvena", 38}, {"cake", 39},        {"pumpkin", 42},
    {"musicBlock", 43}, {"pigEat", 45},       {"ice", 47},       {"glass", 48},        {"wood3", 49},
    {"gold", 50},       {"diamond", 51},      {"bedrock", 52},   {"stone2", 53},       {"redstone", 54},
    {"melon", 56},      {"snow", 57},         {"stoneBlock", 58}, {"vunaZuta", 59},    {"vunaCyan", 60},
}};

const Pickup* pickupFor(std::string_view objectName) {
  constexpr std::string_view suffix = "Item(Clone)";
  if (objectName.size() <= suffix.size() || objectName.substr(objectName.size() - suffix.size()) != suffix)
    return nullptr;
  std::string_view item = objectName.substr(0, objectName.size() - suffix.size());
  for (const auto& p : kPickups)
    if (p.name == item) return &p;
  return nullptr;
}

// A door is closed (solid, "block", picture 0) or open (trigger, untagged, picture 1).
void setDoor(display& d, GameObject& door, bool open) {
  d.playClip(kDoorClip);
  if (auto* sr = door.get<engine::SpriteRenderer>(); sr && d.doorSprite.size() > 1)
    sr->sprite = d.doorSprite[open ? 1 : 0];
  if (auto* col = door.get<Collider>()) col->setTrigger(open);
  door.setTag(open ? kTagUntagged : kTagBlock);
}

// Each of the player's colliders leaves the door at its own moment, and the
// door turning into a trigger ends and restarts the contacts of a player
// deep in it; only the last collider out has left the door's area.
bool stillInside(const GameObject& player, const GameObject& door) {
  const Collider* box = door.get<Collider>();
  if (!box) return false;
  const engine::Vec2 c = box->worldCenter(), h = box->worldHalfExtents();
  for (const Collider* mine : player.colliders())
    if (mine->isEnabled() && mine->overlapsRect(c - h, c + h)) return true;
  return false;
}

}  // namespace

// A ground contact that begins after a jump is a landing.
void stick::onTriggerEnter(Collider& other) {
  if (other.gameObject().tag() == kTagBlock) jumped = false;
}

// Rule A: while a trigger contact persists.
void stick::onTriggerStay(Collider& other) {
  GameObject& o = other.gameObject();
  const std::string& name = o.name();
  if (name == "DeleteChecker") {
    playerDied();
  } else if (o.tag() == kTagBlock) {
    // Still rising off the block it jumped from; a rise cut short (something
    // on the head at take-off) leaves the foot there, and that is standing.
    if (jumped && risingOffTheGround()) return;
    jumped = false;
    colGround = true;
    if (std::find(groundContacts.begin(), groundContacts.end(), other.id()) == groundContacts.end())
      groundContacts.push_back(other.id());
  } else if (name == "chest(Clone)") {
    chestCol = &o;
  } else if (name == "merdevine(Clone)") {
    penjanje = true;
    ladderStayed = true;
  } else if (name == "fire(Clone)" && canMinusHealth) {
    minusHealthWithBounce(kFireDamage, other, kKnockBack);
    canMinusHealth = false;
    startRoutine(CanAttackSetTrue());
  }
}

// Rule B: when a trigger contact ends.
void stick::onTriggerExit(Collider& other) {
  GameObject& o = other.gameObject();
  const std::string& name = o.name();
  if (o.tag() == kTagBlock) {
    // Only the last block out takes the ground away: running over the seam
    // between two blocks, or bouncing off a wall onto the block beneath,
    // must not swallow a jump.
    std::erase(groundContacts, other.id());
    colGround = !groundContacts.empty();
  } else if (name == "chest(Clone)") {
    chestCol = {};
  } else if (name == "door(Clone)") {
    if (display* d = display::find(); d && !stillInside(gameObject(), o)) setDoor(*d, o, false);
  } else if (name == "merdevine(Clone)") {
    penjanje = false;
  }
}

// Rule C: when a solid contact begins.
void stick::onCollisionEnter(Collider& other) {
  GameObject& o = other.gameObject();
  const std::string& name = o.name();
  display* d = display::find();
  if (name == "door(Clone)") {
    if (d) setDoor(*d, o, true);
  } else if (name == "lava(Clone)") {
    minusHealthWithBounce(kLavaDamage, other, kKnockBack);
  } else if (name == "kaktus(Clone)") {
    minusHealthWithBounce(kCactusDamage, other, kKnockBack);
  } else if (const Pickup* p = pickupFor(name)) {
    inputItemsInInventory(std::string(p->name), p->index, pickUpCount(o), true);
    o.scene()->destroy(o);
  }
}

// Rule D: while a solid contact persists.
void stick::onCollisionStay(Collider& other) {
  GameObject& o = other.gameObject();
  const std::string& name = o.name();
  display* d = display::find();
  auto playHit = [&] {
    if (d && d->globalSound && aSource.size() > 1 && size_t(kHitClip) < d->soundClips.size()) {
      aSource[1]->clip = d->soundClips[kHitClip];
      aSource[1]->play();
    }
  };
  Collider* mine = gameObject().colliders().empty() ? nullptr : gameObject().colliders().front();
  if (name == "zombi(Clone)") {
    if (attack) {
      playHit();
      if (auto* z = o.get<Zombi>(); z && mine) z->minusHealthWithBounce(kHitDamage, *mine, kHitForce);
    } else if (canMinusHealth) {
      minusHealthWithBounce(kZombieDamage, other, kKnockBack);
      canMinusHealth = false;
      startRoutine(CanAttackSetTrue());
    }
  } else if (name == "creeper(Clone)" && attack) {
    playHit();
    if (auto* c = o.get<Creeper>(); c && mine) c->minusHealthWithBounce(kHitDamage, *mine, kHitForce);
  }
}

}  // namespace game
