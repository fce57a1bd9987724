/*
 * Keeps an object's place in the tree, its transform and its components in step with the scene and
 * the physics world. The setters change their own fields first, stamp the object through touch(),
 * and tell the scene or physics only while alive(). A template has no scene_, so the same calls on
 * it merely edit data. cloneTree() copies such a description by sending cloned components through
 * attach(), which rebuilds the cached pointers and hook bits.
 */
#include "platform/GameObject.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Scene.h"
#include "platform/Ui.h"

namespace engine {

// A null, template or destroyed object leaves serial_ at 0, so the reference reads as null from
// the start.
ObjectRef::ObjectRef(const GameObject* obj) {
  if (obj && obj->alive()) {
    slot_ = obj->slot();
    serial_ = obj->serial();
  }
}

GameObject* ObjectRef::get() const {
  if (serial_ == 0) return nullptr;
  Engine* e = Engine::current();
  if (!e || !e->hasActiveScene()) return nullptr;
  return e->scene().resolve(slot_, serial_);
}

// Only valid once the owner is in a scene: a template's scene() is null.
Engine& Component::engine() const { return owner_->scene()->engine(); }

GameObject::GameObject(std::string name) : name_(std::move(name)) {}
GameObject::~GameObject() = default;

void GameObject::attach(std::unique_ptr<Component> c) {
  c->owner_ = this;
  if (auto* b = dynamic_cast<BehaviourBase*>(c.get())) {
    behaviours_.push_back(b);
    hooks_ |= b->frameHooks();
  }
  if (auto* col = dynamic_cast<Collider*>(c.get())) colliders_.push_back(col);
  // The first of a kind wins: a second Rigidbody joins components_, but get<Rigidbody>() keeps
  // returning the first.
  if (!rigidbody_) rigidbody_ = dynamic_cast<Rigidbody*>(c.get());
  if (!rect_) rect_ = dynamic_cast<RectTransform*>(c.get());
  if (!image_) image_ = dynamic_cast<Image*>(c.get());
  if (!text_) text_ = dynamic_cast<Text*>(c.get());
  Component* added = c.get();
  components_.push_back(std::move(c));
  touch();
  // Objects outside a scene stop here, with the component filed but nobody told.
  if (!alive()) return;
  scene_->componentAdded(*this, *added, uint32_t(components_.size() - 1));
  // While a scene loads, bodies wait until the whole object exists.
  if (scene_->loading() || !activeInHierarchy()) return;
  if (auto* b = dynamic_cast<BehaviourBase*>(added)) return scene_->behaviourAdded(*this, *b);
  auto& phys = scene_->physics();
  // An existing body only needs the new collider's fixture. Without a body, the collider falls
  // through to syncBody().
  if (auto* col = dynamic_cast<Collider*>(added); col && body_) {
    if (col->enabled) phys.attachFixture(*this, *col);
  } else if (dynamic_cast<Rigidbody*>(added) && body_) {
    phys.removeBody(*this);  // the body changes kind
    phys.syncBody(*this);
  } else {
    phys.syncBody(*this);
  }
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void GameObject::setActive(bool active) {
  if (active == activeSelf_) return;
  // Under an inactive parent the answer is false both before and after, so the flag flips without
  // the scene being told.
  bool before = activeInHierarchy();
  activeSelf_ = active;
  touch();
  bool after = activeInHierarchy();
  if (alive() && before != after) scene_->activationChanged(*this, after);
}

void GameObject::detachFromParent() {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  parent_ = nullptr;
}

void GameObject::setParent(GameObject* parent) {
  if (parent == parent_ || parent == this) return;
  // Read under the old parent, since setPosition() below must express it in the new parent's
  // space. localScale_ is kept, so the world scale may change.
  Vec3 world = position();
  bool before = activeInHierarchy();
  detachFromParent();
  parent_ = parent;
  if (parent) parent->children_.push_back(this);
  touch();
  if (alive()) scene_->rosterChanged();
  setPosition(world);
  // Children go with their parent: one that is already dying takes this along.
  if (alive() && parent && parent->destroyed()) return scene_->destroy(*this);
  if (alive() && !parent) scene_->uiRootAppeared(*this);
  bool after = activeInHierarchy();
  if (alive() && before != after) scene_->activationChanged(*this, after);
}

GameObject* GameObject::findChild(const std::string& name) const {
  for (auto* c : children_)
    if (c->name_ == name) return c;
  return nullptr;
}

GameObject& GameObject::addTemplateChild(const std::string& name) {
  auto child = std::make_unique<GameObject>(name);
  child->parent_ = this;
  children_.push_back(child.get());
  // children_ holds plain pointers; this list keeps the child alive, and moving the unique_ptr
  // leaves its address unchanged.
  ownedChildren_.push_back(std::move(child));
  return *children_.back();
}

Vec3 GameObject::position() const {
  if (!parent_) return localPos_;
  Vec3 pp = parent_->position();
  Vec2 ps = parent_->lossyScale();
  return {pp.x + localPos_.x * ps.x, pp.y + localPos_.y * ps.y, pp.z + localPos_.z};
}

// Inverts position(): world x 10 under a parent at x 4 with scale 2 stores local x 3, and 4 + 3 *
// 2 gives 10 again.
void GameObject::setPosition(Vec3 p) {
  if (!parent_) {
    setLocalPosition(p);
    return;
  }
  Vec3 pp = parent_->position();
  Vec2 ps = parent_->lossyScale();
  // A parent flattened to scale 0 has no inverse, so that axis gets local 0 instead of a division
  // by zero.
  auto div = [](float a, float b) { return b != 0 ? a / b : 0.f; };
  setLocalPosition({div(p.x - pp.x, ps.x), div(p.y - pp.y, ps.y), p.z - pp.z});
}

void GameObject::setLocalPosition(Vec3 p) {
  if (p == localPos_) return;
  localPos_ = p;
  touch();
  transformChanged(false);
}

void GameObject::setLocalScale(Vec2 s) {
  if (s == localScale_) return;
  localScale_ = s;
  touch();
  transformChanged(true);
}

Vec2 GameObject::lossyScale() const {
  Vec2 s = localScale_;
  for (const GameObject* o = parent_; o; o = o->parent_) s = {s.x * o->localScale_.x, s.y * o->localScale_.y};
  return s;
}

void GameObject::setName(std::string n) {
  name_ = std::move(n);
  touch();
  if (alive()) scene_->rosterChanged();
}

uint64_t GameObject::changedAt() const { return scene_ ? scene_->changedAtOf(slot_) : 0; }

void GameObject::touch() {
  if (scene_) scene_->changed(slot_);
}

// Children are told too, as their world position and scale derive from this object. Their own
// change ticks stay put, which is why changedAt() has to be compared up the whole chain.
void GameObject::transformChanged(bool scaleChanged) {
  if (!alive()) return;
  auto& phys = scene_->physics();
  if (body_) {
    if (scaleChanged)
      phys.rebuildFixtures(*this);
    else
      phys.teleport(*this);
  }
  for (auto* c : children_) c->transformChanged(scaleChanged);
}

std::unique_ptr<GameObject> GameObject::cloneTree() const {
  auto copy = std::make_unique<GameObject>(name_);
  copy->tag_ = tag_;
  copy->activeSelf_ = activeSelf_;
  copy->localPos_ = localPos_;
  copy->localScale_ = localScale_;
  // The copy has no scene_ yet, so attach() returns before any scene or physics call. Its serial,
  // slot and body also keep their empty defaults.
  for (auto& c : components_) copy->attach(c->clone());
  for (auto* ch : children_) {
    auto chCopy = ch->cloneTree();
    chCopy->parent_ = copy.get();
    copy->children_.push_back(chCopy.get());
    copy->ownedChildren_.push_back(std::move(chCopy));
  }
  return copy;
}

}  // namespace engine
