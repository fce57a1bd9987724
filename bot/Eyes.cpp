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
// Compared with the whole name once "(Clone)" is cut off, so a carried form such as "tntItem" does
// not match "tnt" and falls through to the suffix test in kindOf.
constexpr KindName kKinds[] = {
    {"luckyBlock", ThingKind::Lucky}, {"tnt", ThingKind::Tnt},         {"creeper", ThingKind::Creeper},
    {"zombi", ThingKind::Zombie},     {"spawner", ThingKind::Spawner}, {"fire", ThingKind::Fire},
    {"lava", ThingKind::Lava},        {"kaktus", ThingKind::Cactus},   {"merdevine", ThingKind::Ladder},
    {"door", ThingKind::Door},        {"pig", ThingKind::Animal},      {"chicken", ThingKind::Animal},
};

// The table wins over the suffix, and a name found in neither counts as a plain block. The bare
// name "Item" is a block too, since nothing would be left in front of the suffix.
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

// Merges the boxes of the enabled colliders into one and returns false if there are none, leaving
// the bounds unset. One collider that is not a trigger is enough to make the thing solid.
bool colliderBounds(const GameObject& o, Thing& t) {
  bool any = false;
  for (const engine::Collider* c : o.colliders()) {
    if (!c->isEnabled()) continue;
    const Vec2 centre = c->worldCenter();
    const Vec2 half = c->shape == engine::ShapeKind::Circle ? Vec2{c->worldRadius(), c->worldRadius()}
                                                            : c->worldHalfExtents();
    const Vec2 lo = centre - half, hi = centre + half;
    // The first collider replaces the default bounds instead of extending them, or the box would
    // be stretched towards the defaults. Colliders spanning 2..3 and 2.5..4 in x then give 2..4.
    t.lo = any ? Vec2{std::min(t.lo.x, lo.x), std::min(t.lo.y, lo.y)} : lo;
    t.hi = any ? Vec2{std::max(t.hi.x, hi.x), std::max(t.hi.y, hi.y)} : hi;
    t.solid = t.solid || !c->isTrigger();
    any = true;
  }
  return any;
}

// A frame's list, written over the last frame's: the next element to fill.
template <class T>
T& nextOf(std::vector<T>& v, size_t& used) {
  if (used == v.size()) v.emplace_back();
  return v[used++];
}

// Whether the object and all its parents are active, and the latest
// change among them: where it is and what it shows depend on all of them.
struct Chain {
  bool active = true;
  uint64_t changedAt = 0;
};
Chain chainOf(const GameObject& o) {
  Chain c;
  for (const GameObject* p = &o; p; p = p->parent()) {
    c.active = c.active && p->activeSelf();
    c.changedAt = std::max(c.changedAt, p->changedAt());
  }
  return c;
}

// What changes with no change to the object's transform: a body's speed, a foe's health.
void seeMotion(const GameObject& o, Thing& t) {
  const auto* body = o.get<engine::Rigidbody>();
  t.velocity = body && body->type == engine::BodyType::Dynamic ? body->velocity() : Vec2{};
  t.health = 0;
  if (t.kind == ThingKind::Zombie)
    if (const auto* z = o.get<game::Zombi>()) t.health = z->health;
  if (t.kind == ThingKind::Creeper)
    if (const auto* c = o.get<game::Creeper>()) t.health = c->health;
}

// A template copy that is live, active and can be touched. Every field of
// `t` is written (it holds a thing of an earlier frame).
bool seeThing(const GameObject& o, const GameObject* blocksFolder, const Eyes::Facts& f, Thing& t) {
  t.solid = false;
  if (!colliderBounds(o, t)) return false;  // spent explosives and remains are not there any more
  t.id = o.serial();
  t.name = f.name;
  t.kind = f.kind;
  t.centre = o.position().xy();
  t.loose = !blocksFolder || o.parent() != blocksFolder;
  t.building = f.building;
  t.food = f.food;
  t.scaleX = o.lossyScale().x;
  seeMotion(o, t);
  return true;
}

void seePlayer(const game::display& d, Sight& s) {
  s.player = {};
  size_t used = 0;
  const GameObject* p = d.player.get();
  const game::stick* st = p && p->activeInHierarchy() ? p->get<game::stick>() : nullptr;
  if (st) {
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
      Slot& slot = nextOf(s.slots, used);
      const bool holds = inv.itemName[i] && inv.itemValue[i] > 0;
      slot.count = holds ? inv.itemValue[i] : 0;
      slot.index = holds ? inv.itemIndex[i] : 0;
      if (!holds) {
        slot.name.clear();
        slot.building = slot.food = false;
      } else if (slot.name != *inv.itemName[i]) {  // what an item is follows from its name
        slot.name = *inv.itemName[i];
        slot.building = isBuildingKind(game::kindByInventoryName(slot.name));
        slot.food = game::foodNamed(inv.itemName[i]) != nullptr;
      }
    }
  }
  s.slots.resize(used);
}

bool takesTouches(const GameObject& o) {
  if (auto* img = o.get<engine::Image>(); img && img->enabled && img->raycastTarget) return true;
  if (auto* txt = o.get<engine::Text>(); txt && txt->enabled && txt->raycastTarget) return true;
  return false;
}

void seeCamera(engine::Engine& engine, const engine::Scene& scene, Sight& s) {
  s.screen = engine.screenSize();
  const GameObject* cam = scene.mainCamera();
  const engine::Camera* lens = cam ? cam->get<engine::Camera>() : nullptr;
  if (!lens) return;
  s.camera = cam->position().xy();
  s.pixelsPerUnit = s.screen.y / (2 * lens->halfHeight(s.screen));
}

// A reference whose object is gone reads as not shown, the same as a hidden panel.
bool shown(const engine::ObjectRef& ref) {
  const GameObject* o = ref.get();
  return o && o->activeInHierarchy();
}

}  // namespace

const Eyes::Facts& Eyes::factsOf(const GameObject& o) {
  Facts& f = facts_[o.serial()];
  if (f.fullName == o.name() && !f.fullName.empty()) return f;
  f = {};
  f.fullName = o.name();
  f.copy = f.fullName.ends_with(kClone);
  if (!f.copy) return f;
  f.name = f.fullName.substr(0, f.fullName.size() - kClone.size());
  f.kind = kindOf(f.name);
  if (f.kind == ThingKind::Item) {
    const std::string carried = f.name.substr(0, f.name.size() - kItemSuffix.size());
    f.building = isBuildingKind(game::kindByInventoryName(carried));
    f.food = game::foodNamed(carried) != nullptr;
  } else {
    f.building = isBuildingKind(game::kindByBlockName(f.name));
  }
  return f;
}

namespace {

template <class F>
void eachHudRoot(engine::Scene& scene, F&& f) {
  scene.uiRoots().forEach([&](const engine::PassList<GameObject>::Entry& e) {
    const GameObject& root = *e.object;
    if (!root.parent() && root.alive()) f(root);
  });
}

void listNames(const GameObject& o, std::unordered_map<std::string, std::vector<const GameObject*>>& byName) {
  if (!o.alive()) return;
  byName[o.name()].push_back(&o);
  for (const GameObject* c : o.children()) listNames(*c, byName);
}

// The walk a touch takes reaches this object: all its parents are shown.
bool walked(const GameObject& o) {
  if (!o.alive()) return false;
  for (const GameObject* p = o.parent(); p; p = p->parent())
    if (!p->alive() || !p->activeSelf()) return false;
  return true;
}

// Shown objects only, rects from their parents, in the unit of their canvas.
bool touchLands(const GameObject& o, Rect parent, float unit, Vec2 screen, Vec2 p) {
  if (!o.alive() || !o.activeSelf()) return false;
  const Rect r = engine::uiRectIn(o, parent, unit);
  if (takesTouches(o) && r.contains(p)) return true;
  const bool canvas = engine::isUiObject(o);
  for (const GameObject* c : o.children())
    if (touchLands(*c, r, canvas ? unit : engine::uiUnit(*c, screen), screen, p)) return true;
  return false;
}

}  // namespace

void Eyes::HudView::index() const {
  if (indexedAt_ == scene_->rosterChangedAt()) return;
  for (auto& [name, objects] : byName_) objects.clear();
  eachHudRoot(*scene_, [&](const GameObject& root) { listNames(root, byName_); });
  indexedAt_ = scene_->rosterChangedAt();
}

// The first of that name the walk reaches, if it is shown itself.
bool Eyes::HudView::shown(const std::string& name) const {
  if (!scene_) return false;
  index();
  const auto it = byName_.find(name);
  if (it == byName_.end()) return false;
  for (const GameObject* o : it->second)
    if (walked(*o)) return o->activeSelf();
  return false;
}

bool Eyes::HudView::covers(Vec2 p) const {
  if (!scene_) return false;
  bool lands = false;
  const Rect whole{0, 0, screen_.x, screen_.y};
  eachHudRoot(*scene_, [&](const GameObject& root) {
    lands = lands || touchLands(root, whole, engine::uiUnit(root, screen_), screen_, p);
  });
  return lands;
}

// The engine hands out its scene only through non-const accessors; nothing here writes.
const Sight& Eyes::look(engine::Engine& engine, double time) {
  Sight& s = sight_;
  s.time = time;
  s.inLevel = false;
  s.level = s.selected = s.luckyCount = s.luckyDestroyed = 0;
  s.finished = s.failed = s.longInventoryShown = false;
  s.player = {};
  s.camera = {};
  s.pixelsPerUnit = 1;
  s.screen = {};
  engine::Scene* scene = engine.hasActiveScene() ? &engine.scene() : nullptr;
  const game::display* d = scene ? worldManager(*scene) : nullptr;
  if (!d || d->isMenuScene()) {
    s.slots.clear();
    s.things.clear();
    s.thingsChangedAt = 0;
    s.index();
    indexedAt_ = 0;
    hud_.at(nullptr, {});
    s.hud = nullptr;
    return s;
  }
  s.inLevel = true;
  s.level = d->globalLevel;
  s.luckyCount = d->luckyCountLevel;
  s.luckyDestroyed = d->luckyDestroyed;
  s.finished = shown(d->levelCompletedUI);
  s.failed = shown(d->levelFailedUI);
  s.longInventoryShown = shown(d->longInventory);
  s.selected = d->globalItemSelected;
  seePlayer(*d, s);
  seeThings(*scene, d->blocksFolder.get());
  // Which thing is where changes only with a change of the things.
  if (!s.indexed || s.thingsChangedAt != indexedAt_) s.index(), indexedAt_ = s.thingsChangedAt;
  s.roster = scene->rosterChangedAt();
  seeCamera(engine, *scene, s);
  hud_.at(scene, s.screen);
  s.hud = &hud_;
  return s;
}

// The template copies among the scene's objects, found again whenever an
// object joins, leaves or is renamed.
void Eyes::findCopies(const engine::Scene& scene) {
  copies_.swap(before_);
  copies_.clear();
  read_.swap(readBefore_);
  read_.clear();
  // Both lists run in the scene's order, which is the order objects were
  // made in: what was found of a copy still there goes along with it.
  auto was = before_.begin();
  const auto& objects = scene.objects();
  for (size_t i = 0; i < objects.size(); ++i) {
    const GameObject& o = *objects[i];
    if (!o.alive()) continue;
    // What is in a slot is known while the object there is the same and unchanged (a new name is a change).
    if (bySlot_.size() <= o.slot()) bySlot_.resize(o.slot() + 1);
    Known& k = bySlot_[o.slot()];
    if (k.serial != o.serial() || k.changedAt != o.changedAt() || !k.facts)
      k = {o.serial(), o.changedAt(), &factsOf(o)};
    const Facts& f = *k.facts;
    if (!f.copy) continue;
    while (was != before_.end() && was->serial < o.serial()) ++was;
    if (was != before_.end() && was->serial == o.serial()) {
      copies_.push_back(*was);
      read_.push_back(std::move(readBefore_[size_t(was - before_.begin())]));
    } else {
      copies_.emplace_back();
      read_.emplace_back();
    }
    Copy& c = copies_.back();
    c.place = i, c.facts = &f, c.serial = o.serial();
  }
  rosterAt_ = scene.rosterChangedAt();
}

// The latest change of the copy and its parents, from the scene's table
// alone while the parents are those it last had (a new parent is a change).
uint64_t Eyes::latestChange(const engine::Scene& scene, const Copy& c) {
  uint64_t at = 0;
  for (size_t k = 0; k < c.links; ++k) at = std::max(at, scene.changedAtOf(c.chain[k]));
  return at;
}

// Walks up the copy's parents: whether all are active, and who they are.
void Eyes::relink(Copy& c, const GameObject& o) {
  const Chain chain = chainOf(o);
  c.seenAt = chain.changedAt;
  c.active = chain.active;
  c.links = 0;
  for (const GameObject* p = &o; p; p = p->parent()) {
    if (c.links == c.chain.size()) {
      c.links = 0;  // deeper than kept: walked every time
      break;
    }
    c.chain[c.links++] = p->slot();
  }
}

// A copy unchanged since it was last read is read again only for what
// moves without a change of transform. Things keep their place in the
// sight's list from frame to frame, but for those after one that came or
// went: those are copied from what was read of them.
void Eyes::seeThings(const engine::Scene& scene, const GameObject* folder) {
  if (rosterAt_ != scene.rosterChangedAt()) findCopies(scene);
  std::vector<Thing>& things = sight_.things;
  size_t used = 0;
  uint64_t latest = scene.rosterChangedAt();
  for (size_t k = 0; k < copies_.size(); ++k) {
    Copy& c = copies_[k];
    Thing& thing = read_[k];
    const GameObject& o = *scene.objects()[c.place];
    const bool same = c.links > 0 && c.seenAt != 0 && latestChange(scene, c) == c.seenAt;
    if (!same) relink(c, o);
    latest = std::max(latest, c.seenAt);
    if (!c.active) continue;
    if (!same || c.readAt != c.seenAt) {
      c.readAt = c.seenAt;
      c.isThing = seeThing(o, folder, *c.facts, thing);
      c.moves = o.get<engine::Rigidbody>() || thing.kind == ThingKind::Zombie || thing.kind == ThingKind::Creeper;
      c.placed = false;
    }
    if (!c.isThing) continue;
    const size_t at = used;
    Thing& t = nextOf(things, used);
    if (c.moves) seeMotion(o, thing);
    if (c.placed && c.placedAt == at && t.id == c.serial) {
      if (c.moves) t.velocity = thing.velocity, t.health = thing.health;
      continue;
    }
    t = thing;
    c.placed = true, c.placedAt = uint32_t(at);
  }
  things.resize(used);
  sight_.thingsChangedAt = latest;
}

}  // namespace bot
