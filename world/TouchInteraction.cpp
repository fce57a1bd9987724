// Taps on the world: break what is tapped, or place the selected item in
// the tapped empty cell. Touches on the UI never get here.
#include <array>
#include <cmath>
#include <optional>
#include <string_view>

#include "inventory/chest.h"
#include "nature/carrot.h"
#include "nature/psenica.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Keyboard.h"
#include "player/stick.h"
#include "world/Catalogue.h"
#include "world/LevelLayouts.h"
#include "world/LuckyBlock.h"
#include "world/display.h"
#include "world/sign.h"

namespace game {

using engine::Collider;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kProbeRadius = 0.1f;
constexpr float kSupportProbeBelow = 2.0f;  // inside the cell below the target
constexpr float kCropProbeAbove = 1.5f;     // inside the cell above a soil block
constexpr int kSignCharacterLimit = 20;
constexpr int kPlaceClip = 2, kBreakClip = 3, kChickenClip = 11, kPigClip = 15;
constexpr int kNoDrop = -1;

// What breaking "<name>(Clone)" drops: the item of the same kind, except
// soil (grass), the animals (their meat) and the lucky block (its outcome).
struct Breakable {
  std::string_view name;
  int drop;
};
constexpr std::array<Breakable, 45> kBreakTable{{
    {"grass", kinds::grass},  {"dirt", kinds::grass},     {"chest", 1},       {"leaves", 2},
    {"wood", 3},              {"stone", 6},               {"lava", 7},        {"water", 8},
    {"torch", 9},             {"craftingTable", 10},      {"grana", 13},      {"sand", 14},
    {"wood2", 16},            {"door", 17},               {"carrot", 18},     {"psenica", 19},
    {"merdevine", 21},        {"stepenice", 22},          {"bookshelf", 23},  {"sign", 24},
    {"chicken", kinds::chickenEat}, {"luckyBlock", kNoDrop}, {"diamondBlock", 28}, {"goldBlock", 30},
    {"brick", 31},            {"spawner", 32},            {"seno", 33},       {"kaktus", 35},
    {"vunaPlava", 37},        {"vunaCrvena", 38},         {"cake", 39},       {"pumpkin", 42},
    {"musicBlock", 43},       {"pig", 45},                {"ice", 47},        {"glass", 48},
    {"wood3", 49},            {"bedrock", 52},            {"stone2", 53},     {"redstone", 54},
    {"melon", 56},            {"snow", 57},               {"stoneBlock", 58}, {"vunaZuta", 59},
    {"vunaCyan", 60},
}};

// Plants that a soil block carries, and what each gives when the soil goes.
struct Crop {
  std::string_view name;
  int drop;
};
constexpr std::array<Crop, 3> kCrops{{{"grana(Clone)", kinds::grana},
                                      {"carrot(Clone)", kinds::carrot},
                                      {"psenica(Clone)", kinds::psenica}}};

// Touch ignores these: TNT goes off by itself, fire and tufts are scenery.
constexpr std::array<std::string_view, 3> kUntouchable{{"tnt(Clone)", "trava(Clone)", "fire(Clone)"}};

constexpr std::string_view kClone = "(Clone)";

const Breakable* breakableNamed(std::string_view objectName) {
  if (objectName.size() <= kClone.size() || !objectName.ends_with(kClone)) return nullptr;
  std::string_view base = objectName.substr(0, objectName.size() - kClone.size());
  for (const auto& b : kBreakTable)
    if (b.name == base) return &b;
  return nullptr;
}

bool isSoil(std::string_view name) { return name == "grass(Clone)" || name == "dirt(Clone)"; }

// Halfway goes to the even cell (the default rounding mode).
Vec2 snapToGrid(Vec2 p) { return {std::nearbyint(p.x / kGrid) * kGrid, std::nearbyint(p.y / kGrid) * kGrid}; }

bool withinReach(const GameObject& player, Vec2 target) {
  return engine::distance(player.position().xy(), target) < kReach;
}

template <class Match>
GameObject* probe(display& d, Vec2 at, Match match) {
  for (Collider* c : d.gameObject().scene()->physics().overlapCircle(at, kProbeRadius))
    if (match(c->gameObject())) return &c->gameObject();
  return nullptr;
}

engine::KeyboardOptions signKeyboard() {
  engine::KeyboardOptions o;
  o.type = 0;
  o.autocorrection = false;
  o.multiline = false;
  o.secure = false;
  o.alert = false;
  o.placeholder = "";
  o.characterLimit = kSignCharacterLimit;
  return o;
}

// Which ground a template needs in the cell below, if any.
enum class Support { None, Soil, Block };

Support supportFor(const GameObject& tmpl) {
  const std::string& n = tmpl.name();
  if (n == "grana" || n == "carrot" || n == "psenica") return Support::Soil;
  if (n == "door" || n == "sign") return Support::Block;
  return Support::None;
}

bool supported(display& d, Vec2 target, Support need) {
  const Vec2 below{target.x, target.y - kSupportProbeBelow};
  switch (need) {
    case Support::Soil: return probe(d, below, [](GameObject& o) { return isSoil(o.name()); }) != nullptr;
    case Support::Block: return probe(d, below, [](GameObject& o) { return o.tag() == kTagBlock; }) != nullptr;
    case Support::None: return true;
  }
  return false;
}

void openSignKeyboard(display& d, GameObject& placed) {
  auto* s = placed.get<sign>();
  if (s) s->key = d.engine().keyboard().open(s->text, signKeyboard());
}

// The cell a tap on empty space would fill with the selected item, if any.
std::optional<Vec2> placeTarget(display& d, stick& player, Vec2 touchPoint) {
  const int slot = d.globalItemSelected;
  if (slot < 0 || slot >= Inventory::kSlots || player.inventory.itemValue[size_t(slot)] == 0) return std::nullopt;
  const Vec2 target = snapToGrid(touchPoint);
  if (!withinReach(player.gameObject(), target)) return std::nullopt;
  const int index = player.inventory.itemIndex[size_t(slot)];
  if (index < 0 || size_t(index) >= d.blocks.size() || !d.blocks[size_t(index)]) return std::nullopt;
  const GameObject& tmpl = *d.blocks[size_t(index)];
  if (tmpl.tag() == kTagFood || tmpl.tag() == kTagWeapon) return std::nullopt;
  if (!supported(d, target, supportFor(tmpl))) return std::nullopt;
  return target;
}

void placeSelected(display& d, stick& player, Vec2 touchPoint) {
  const std::optional<Vec2> target = placeTarget(d, player, touchPoint);
  if (!target) return;
  GameObject& self = player.gameObject();
  const int index = player.inventory.itemIndex[size_t(d.globalItemSelected)];
  GameObject* placed = d.createBlock(index, {target->x, target->y, 0});
  if (!placed) return;
  if (auto* c = placed->get<chest>(); c && placed->name() == "chest(Clone)") c->resetItems();
  if (placed->name() == "stepenice(Clone)" && placed->position().x > self.position().x) {
    const engine::Vec2 sc = placed->localScale();
    placed->setLocalScale({-sc.x, sc.y});  // the stairs rise towards the player
  }
  player.minusItemInInventory();
  if (placed->name() == "sign(Clone)") openSignKeyboard(d, *placed);
  d.playClip(kPlaceClip);
}

void dropPushed(display& d, int index, Vec3 at) {
  if (GameObject* drop = d.createItem(index, at)) pushDrop(*drop);
}

// A ripe carrot or wheat may give a second one, which is not pushed.
template <class Plant>
void maybeSecondCrop(display& d, GameObject& plant, int index, Vec3 at) {
  auto* p = plant.get<Plant>();
  if (p && p->grow && d.engine().random().range(0, 2) == 1) d.createItem(index, at);
}

// Soil takes the plant (or tuft) standing on it along.
void clearCropAbove(display& d, GameObject& soil, Vec3 at) {
  const Vec3 p = soil.position();
  GameObject* above = probe(d, {p.x, p.y + kCropProbeAbove}, [](GameObject& o) {
    if (o.name() == "trava(Clone)") return true;
    for (const auto& c : kCrops)
      if (o.name() == c.name) return true;
    return false;
  });
  if (!above) return;
  for (const auto& c : kCrops)
    if (above->name() == c.name) dropPushed(d, c.drop, at);
  above->scene()->destroy(*above);
}

void breakLuckyBlock(display& d, GameObject& block) {
  d.playClip(kBreakClip);
  auto* lucky = block.get<LuckyBlock>();
  // The outcome routine counts this block; its removal must not count again.
  if (lucky) lucky->markOutcomeStarted();
  d.startRoutine(d.waitAndCreateLuckyItem(block.position(), lucky ? lucky->luckyNumber : 0));
  block.scene()->destroy(block);
}

int breakClipFor(const std::string& name) {
  if (name == "chicken(Clone)") return kChickenClip;
  if (name == "pig(Clone)") return kPigClip;
  return kBreakClip;
}

// What breaking `target` would drop, or null when a tap on it does nothing.
const Breakable* breakRow(const stick& player, const GameObject& target) {
  if (!target.parent() || !player.live) return nullptr;  // lying items and the player have no parent
  for (auto n : kUntouchable)
    if (target.name() == n) return nullptr;
  if (!withinReach(player.gameObject(), target.position().xy())) return nullptr;
  return breakableNamed(target.name());
}

void breakObject(display& d, stick& player, GameObject& target) {
  const std::string name = target.name();
  const Breakable* row = breakRow(player, target);
  if (!row) return;
  if (row->drop == kNoDrop) return breakLuckyBlock(d, target);

  const Vec3 p = target.position();
  const Vec3 at{p.x, p.y - kDropOffsetY, p.z};
  int drop = row->drop;
  GameObject* item = nullptr;
  if (name == "leaves(Clone)") {
    if (d.engine().random().range(0, 10) == 1) drop = kinds::grana;  // one in ten leaves gives a sapling
    item = d.createItem(drop, at);
  } else if (isSoil(name)) {
    clearCropAbove(d, target, at);
    item = d.createItem(drop, at);
  } else if (name == "carrot(Clone)") {
    item = d.createItem(drop, at);
    maybeSecondCrop<carrot>(d, target, kinds::carrot, at);
  } else if (name == "psenica(Clone)") {
    item = d.createItem(drop, at);
    maybeSecondCrop<psenica>(d, target, kinds::psenica, at);
  } else {
    item = d.createItem(drop, at);
    if (name == "chest(Clone)")
      if (auto* c = target.get<chest>()) c->OnDestroyDropItems();
  }
  if (item) pushDrop(*item);
  target.scene()->destroy(target);
  d.playClip(breakClipFor(name));
}

}  // namespace

std::optional<Vec2> display::tapTarget(Vec2 worldPoint) {
  stick* s = playerStick();
  GameObject* inv = longInventory.get();
  if (!s || levelFinished || (inv && inv->activeInHierarchy())) return std::nullopt;
  if (Collider* hit = gameObject().scene()->physics().overlapPoint(worldPoint)) {
    if (!breakRow(*s, hit->gameObject())) return std::nullopt;
    return hit->gameObject().position().xy();
  }
  return placeTarget(*this, *s, worldPoint);
}

void display::handleTouches() {
  engine::Engine& e = engine();
  engine::Input& in = e.input();
  for (int i = 0; i < in.touchCount(); ++i) {
    if (in.touch(i).phase != engine::TouchPhase::Began) continue;  // a touch acts once, when it begins
    GameObject* inv = longInventory.get();
    stick* s = playerStick();
    if ((inv && inv->activeInHierarchy()) || levelFinished || !s) continue;
    const Vec2 w = e.screenToWorld(in.touch(i).position);
    if (Collider* hit = gameObject().scene()->physics().overlapPoint(w))
      breakObject(*this, *s, hit->gameObject());
    else
      placeSelected(*this, *s, w);
  }
}

}  // namespace game
