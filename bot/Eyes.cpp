#include "bot/Eyes.h"

#include <algorithm>
#include <string_view>

#include "hazards/Creeper.h"
#include "hazards/Zombi.h"
#include "inventory/Food.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/Ui.h"
#include "player/stick.h"
#include "world/Catalogue.h"
#include "world/display.h"

namespace bot {

namespace {

using engine::GameObject;

constexpr std::string_view kClone = "(Clone)";
constexpr std::string_view kItemSuffix = "Item";

struct KindName {
  std::string_view name;
  ThingKind kind;
};
constexpr KindName kKinds[] = {
    {"luckyBlock", ThingKind::Lucky}, {"tnt", ThingKind::Tnt},         {"creeper", ThingKind::Creeper},
    {"zombi", ThingKind::Zombie},     {"spawner", ThingKind::Spawner}, {"fire", ThingKind::Fire},
    {"lava", ThingKind::Lava},        {"kaktus", ThingKind::Cactus},   {"merdevine", ThingKind::Ladder},
    {"door", ThingKind::Door},        {"pig", ThingKind::Animal},      {"chicken", ThingKind::Animal},
};

ThingKind kindOf(std::string_view base) {
  for (const KindName& k : kKinds)
    if (k.name == base) return k.kind;
  if (base.size() > kItemSuffix.size() && base.ends_with(kItemSuffix)) return ThingKind::Item;
  return ThingKind::Block;
}

// A solid block with the ground tag: something to stand and jump on.
bool isBuildingKind(const game::Kind* k) {
  return k && k->form == game::Form::Solid && std::string_view(k->tag) == game::kTagBlock;
}

const game::display* worldManager(const engine::Scene& scene) {
  const GameObject* cam = scene.mainCamera();
  return cam ? cam->get<game::display>() : nullptr;
}

bool colliderBounds(const GameObject& o, Thing& t) {
  bool any = false;
  for (const engine::Collider* c : o.colliders()) {
    if (!c->isEnabled()) continue;
    const Vec2 centre = c->worldCenter();
    const Vec2 half = c->shape == engine::ShapeKind::Circle ? Vec2{c->worldRadius(), c->worldRadius()}
                                                            : c->worldHalfExtents();
    const Vec2 lo = centre - half, hi = centre + half;
    t.lo = any ? Vec2{std::min(t.lo.x, lo.x), std::min(t.lo.y, lo.y)} : lo;
    t.hi = any ? Vec2{std::max(t.hi.x, hi.x), std::max(t.hi.y, hi.y)} : hi;
    t.solid = t.solid || !c->isTrigger();
    any = true;
  }
  return any;
}

// A template copy that is live, active and can be touched.
bool seeThing(const GameObject& o, const GameObject* blocksFolder, Thing& t) {
  const std::string& name = o.name();
  if (!o.alive() || !o.activeInHierarchy() || !name.ends_with(kClone)) return false;
  if (!colliderBounds(o, t)) return false;  // spent explosives and remains are not there any more
  t.id = o.serial();
  t.name = name.substr(0, name.size() - kClone.size());
  t.kind = kindOf(t.name);
  t.centre = o.position().xy();
  t.loose = !blocksFolder || o.parent() != blocksFolder;
  if (t.kind == ThingKind::Item) {
    const std::string carried = t.name.substr(0, t.name.size() - kItemSuffix.size());
    t.building = isBuildingKind(game::kindByInventoryName(carried));
    t.food = game::foodNamed(carried) != nullptr;
  } else {
    t.building = isBuildingKind(game::kindByBlockName(t.name));
  }
  t.scaleX = o.lossyScale().x;
  if (const auto* body = o.get<engine::Rigidbody>(); body && body->type == engine::BodyType::Dynamic)
    t.velocity = body->velocity();
  if (const auto* z = o.get<game::Zombi>()) t.health = z->health;
  if (const auto* c = o.get<game::Creeper>()) t.health = c->health;
  return true;
}

void seePlayer(const game::display& d, Sight& s) {
  const GameObject* p = d.player.get();
  const game::stick* st = p && p->activeInHierarchy() ? p->get<game::stick>() : nullptr;
  if (!st) return;
  PlayerSight& me = s.player;
  me.present = true;
  me.centre = p->position().xy();
  if (const auto* body = p->get<engine::Rigidbody>()) me.velocity = body->velocity();
  me.health = st->health;
  me.live = st->live;
  me.attack = st->attack;
  me.onGround = st->colGroundNow();
  me.onLadder = st->penjanje;
  me.runningLeft = st->runningLeft();
  me.runningRight = st->runningRight();
  const game::Inventory& inv = st->inventory;
  for (size_t i = 0; i < inv.itemName.size(); ++i) {
    Slot slot;
    if (inv.itemName[i] && inv.itemValue[i] > 0) {
      slot.name = *inv.itemName[i];
      slot.count = inv.itemValue[i];
      slot.index = inv.itemIndex[i];
      slot.building = isBuildingKind(game::kindByInventoryName(slot.name));
      slot.food = game::foodNamed(inv.itemName[i]) != nullptr;
    }
    s.slots.push_back(slot);
  }
}

bool takesTouches(const GameObject& o) {
  if (auto* img = o.get<engine::Image>(); img && img->enabled && img->raycastTarget) return true;
  if (auto* txt = o.get<engine::Text>(); txt && txt->enabled && txt->raycastTarget) return true;
  return false;
}

// The HUD as the hit test walks it: shown objects only, rects from their parents.
void seeUi(const GameObject& o, Rect parent, Vec2 screen, bool parentActive, Sight& s) {
  if (!o.alive()) return;
  const bool active = parentActive && o.activeSelf();
  const Rect r = engine::uiRectIn(o, parent, screen);
  s.ui.push_back({o.name(), r, active, active && takesTouches(o)});
  for (const GameObject* c : o.children()) seeUi(*c, r, screen, active, s);
}

void seeCamera(engine::Engine& engine, const engine::Scene& scene, Sight& s) {
  s.screen = engine.screenSize();
  const GameObject* cam = scene.mainCamera();
  const engine::Camera* lens = cam ? cam->get<engine::Camera>() : nullptr;
  if (!lens) return;
  s.camera = cam->position().xy();
  s.pixelsPerUnit = s.screen.y / (2 * lens->halfHeight(s.screen));
}

bool shown(const engine::ObjectRef& ref) {
  const GameObject* o = ref.get();
  return o && o->activeInHierarchy();
}

}  // namespace

// The engine hands out its scene only through non-const accessors; nothing here writes.
Sight look(engine::Engine& engine, double time) {
  Sight s;
  s.time = time;
  if (!engine.hasActiveScene()) return s;
  const engine::Scene& scene = engine.scene();
  const game::display* d = worldManager(scene);
  if (!d || d->isMenuScene()) return s;
  s.inLevel = true;
  s.level = d->globalLevel;
  s.luckyCount = d->luckyCountLevel;
  s.luckyDestroyed = d->luckyDestroyed;
  s.finished = shown(d->levelCompletedUI);
  s.failed = shown(d->levelFailedUI);
  s.longInventoryShown = shown(d->longInventory);
  s.selected = d->globalItemSelected;
  seePlayer(*d, s);
  const GameObject* folder = d->blocksFolder.get();
  for (const GameObject* o : scene.objects()) {
    Thing t;
    if (seeThing(*o, folder, t)) s.things.push_back(std::move(t));
  }
  seeCamera(engine, scene, s);
  const Rect whole{0, 0, s.screen.x, s.screen.y};
  for (const GameObject* o : scene.objects())
    if (!o->parent() && engine::isUiObject(*o)) seeUi(*o, whole, s.screen, true, s);
  return s;
}

}  // namespace bot
