#include "platform/Physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <limits>

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace engine {

namespace {
constexpr float kMinExtent = 0.005f;
b2Vec2 b2(Vec2 v) { return {v.x, v.y}; }
Vec2 fromB2(b2Vec2 v) { return {v.x, v.y}; }
uint32_t idOf(b2Fixture* f) { return uint32_t(f->GetUserData().pointer); }

// Box2D leaves a sleeping body hanging where it is when what held it goes
// (or moves); wake everything touching `body` (through `only`, if given).
void wakeTouching(b2Body* body, const b2Fixture* only = nullptr) {
  for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) {
    const b2Contact* c = e->contact;
    if (only && c->GetFixtureA() != only && c->GetFixtureB() != only) continue;
    e->other->SetAwake(true);
  }
}

// A new static shape over sleeping bodies would go unnoticed until they woke.
void wakeOverlapping(b2World& world, const b2Fixture& f) {
  struct Wake : b2QueryCallback {
    bool ReportFixture(b2Fixture* x) override {
      x->GetBody()->SetAwake(true);
      return true;
    }
  } wake;
  world.QueryAABB(&wake, f.GetAABB(0));
}
}  // namespace

// Box2D calls these inside Step (and when bodies go); they only record.
class PhysicsWorld::Listener : public b2ContactListener {
 public:
  void BeginContact(b2Contact* c) override {
    records.push_back({idOf(c->GetFixtureA()), idOf(c->GetFixtureB()), true});
  }
  void EndContact(b2Contact* c) override {
    records.push_back({idOf(c->GetFixtureA()), idOf(c->GetFixtureB()), false});
  }
  // A contact just solved between two slow bodies needs no sweep: it is
  // left out of the continuous pass of this step (a crowd pressed against a
  // wall would otherwise be swept over and over) and put back right after.
  void PostSolve(b2Contact* c, const b2ContactImpulse*) override {
    if (!sweeping || mayTunnel(c->GetFixtureA()->GetBody()) || mayTunnel(c->GetFixtureB()->GetBody())) return;
    c->SetEnabled(false);
    setAside.push_back(c);
  }
  static bool mayTunnel(const b2Body* body) {
    const auto* obj = reinterpret_cast<const GameObject*>(const_cast<b2Body*>(body)->GetUserData().pointer);
    const Rigidbody* rb = obj ? obj->get<Rigidbody>() : nullptr;
    return rb && rb->fast_;
  }
  void restoreSetAside() {
    for (b2Contact* c : setAside) c->SetEnabled(true);
    setAside.clear();
  }
  std::vector<ContactRecord> records;
  std::vector<b2Contact*> setAside;
  bool sweeping = false;
};

// ---- Rigidbody ----

b2Body* Rigidbody::body() const { return gameObject().body_; }

Vec2 Rigidbody::velocity() const {
  b2Body* b = body();
  return b ? fromB2(b->GetLinearVelocity()) : pendingVelocity_;
}

void Rigidbody::setVelocity(Vec2 v) {
  if (b2Body* b = body()) {
    b->SetLinearVelocity(b2(v));
    if (v.x != 0 || v.y != 0) b->SetAwake(true);
  } else {
    pendingVelocity_ = v;
  }
}

void Rigidbody::addForce(Vec2 f) {
  if (b2Body* b = body()) {
    b->ApplyForceToCenter(b2(f), true);
    stepForce_ = stepForce_ + f;
  } else {
    pendingForce_ = pendingForce_ + f;
  }
}

bool Rigidbody::awake() const {
  b2Body* b = body();
  return b && b->IsAwake();
}

// ---- Collider ----

Collider::Collider(const Collider& o)
    : Copyable<Collider>(o),
      shape(o.shape),
      size(o.size),
      radius(o.radius),
      offset(o.offset),
      friction(o.friction),
      restitution(o.restitution),
      trigger_(o.trigger_) {}

Collider Collider::box(Vec2 size, Vec2 offset, bool trigger) {
  Collider c;
  c.shape = ShapeKind::Box;
  c.size = size;
  c.offset = offset;
  c.trigger_ = trigger;
  return c;
}

Collider Collider::circle(float radius, Vec2 offset, bool trigger) {
  Collider c;
  c.shape = ShapeKind::Circle;
  c.radius = radius;
  c.offset = offset;
  c.trigger_ = trigger;
  return c;
}

const std::string& Collider::tag() const { return gameObject().tag(); }

void Collider::rebuild() {
  GameObject& o = gameObject();
  if (o.alive()) o.scene()->physics().rebuildFixtures(o);
}

void Collider::setTrigger(bool t) {
  if (t == trigger_) return;
  trigger_ = t;
  if (attached()) gameObject().touch();
  // A fresh fixture ends the old contacts and begins new ones of the new kind.
  if (fixture_) {
    GameObject& o = gameObject();
    auto& phys = o.scene()->physics();
    phys.detachFixture(*this);
    phys.attachFixture(o, *this);
  }
}

void Collider::setEnabled(bool on) {
  if (on == enabled) return;
  enabled = on;
  GameObject& o = gameObject();
  o.touch();
  if (!o.alive()) return;
  auto& phys = o.scene()->physics();
  if (!on)
    phys.detachFixture(*this);
  else if (o.activeInHierarchy())
    phys.syncBody(o), phys.attachFixture(o, *this);
}

void Collider::setShape(Vec2 s, Vec2 off) {
  size = s;
  offset = off;
  if (attached()) gameObject().touch();
  rebuild();
}

Vec2 Collider::worldCenter() const {
  GameObject& o = gameObject();
  Vec2 sc = o.lossyScale();
  Vec3 p = o.position();
  return {p.x + offset.x * sc.x, p.y + offset.y * sc.y};
}

Vec2 Collider::worldHalfExtents() const {
  Vec2 sc = gameObject().lossyScale();
  return {std::max(kMinExtent, size.x * 0.5f * std::fabs(sc.x)), std::max(kMinExtent, size.y * 0.5f * std::fabs(sc.y))};
}

float Collider::worldRadius() const {
  Vec2 sc = gameObject().lossyScale();
  return std::max(kMinExtent, radius * std::max(std::fabs(sc.x), std::fabs(sc.y)));
}

bool Collider::overlapsPoint(Vec2 p) const {
  Vec2 c = worldCenter();
  if (shape == ShapeKind::Circle) return distance(c, p) <= worldRadius();
  Vec2 h = worldHalfExtents();
  return std::fabs(p.x - c.x) <= h.x && std::fabs(p.y - c.y) <= h.y;
}

bool Collider::overlapsCircle(Vec2 cc, float r) const {
  Vec2 c = worldCenter();
  if (shape == ShapeKind::Circle) return distance(c, cc) <= worldRadius() + r;
  Vec2 h = worldHalfExtents();
  Vec2 nearest{std::clamp(cc.x, c.x - h.x, c.x + h.x), std::clamp(cc.y, c.y - h.y, c.y + h.y)};
  return distance(nearest, cc) <= r;
}

bool Collider::overlapsRect(Vec2 lo, Vec2 hi) const {
  Vec2 c = worldCenter();
  if (shape == ShapeKind::Circle) {
    Vec2 nearest{std::clamp(c.x, lo.x, hi.x), std::clamp(c.y, lo.y, hi.y)};
    return distance(nearest, c) <= worldRadius();
  }
  Vec2 h = worldHalfExtents();
  return c.x - h.x <= hi.x && c.x + h.x >= lo.x && c.y - h.y <= hi.y && c.y + h.y >= lo.y;
}

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld(Vec2 gravity)
    : world_(std::make_unique<b2World>(b2(gravity))), listener_(std::make_unique<Listener>()), gravity_(gravity) {
  world_->SetContactListener(listener_.get());
}

PhysicsWorld::~PhysicsWorld() { world_->SetContactListener(nullptr); }

// Continuous collision (sweeping bodies so that none passes through a wall
// between two steps) is only paid for in a step where something is fast
// enough to need it, and then only for the fast bodies: creatures walking
// into walls and each other never need it, and sweeping a crowd of them
// costs many times the rest of the step.
void PhysicsWorld::step(float dt) {
  continuous_ = markFastBodies(dt);
  world_->SetContinuousPhysics(continuous_);
  listener_->sweeping = continuous_;
  world_->Step(dt, 8, 3);
  listener_->restoreSetAside();
}

// A body passes through a wall only by moving deeper into it in one step
// than half its own size plus half the wall's; a body that moves less than
// half its own thinnest part in a step can therefore never do it.
bool PhysicsWorld::markFastBodies(float dt) {
  bool any = false;
  for (b2Body* b : moving_) {
    auto* obj = reinterpret_cast<GameObject*>(b->GetUserData().pointer);
    Rigidbody* rb = obj->get<Rigidbody>();
    if (!rb) continue;
    rb->fast_ = false;
    if (!b->IsAwake() || !b->IsEnabled()) {
      rb->stepForce_ = {};
      continue;
    }
    // The speed this step will reach before contacts act: now, plus gravity and forces.
    b2Vec2 v = b->GetLinearVelocity();
    if (b->GetType() == b2_dynamicBody) {
      const float k = dt / b->GetMass();
      v += dt * b->GetGravityScale() * b2(gravity_) + k * b2(rb->stepForce_);
    }
    rb->stepForce_ = {};
    rb->fast_ = rb->thinnest_ > 0 && v.Length() * dt > rb->thinnest_;
    any = any || rb->fast_;
  }
  return any;
}

// Half the smallest extent over the body's solid shapes, kept on its
// Rigidbody whenever its shapes change (0 when it has none: nothing to pass through).
void PhysicsWorld::measureThinnestPart(GameObject& obj) const {
  Rigidbody* rb = obj.get<Rigidbody>();
  if (!rb) return;
  float thinnest = std::numeric_limits<float>::max();
  for (const Collider* c : obj.colliders_) {
    if (!c->fixture_ || c->trigger_) continue;
    thinnest = std::min(thinnest, c->shape == ShapeKind::Box ? std::min(c->builtHalf_.x, c->builtHalf_.y)
                                                             : c->builtRadius_);
  }
  rb->thinnest_ = thinnest == std::numeric_limits<float>::max() ? 0 : thinnest;
}

size_t PhysicsWorld::bodyCount() const { return size_t(world_->GetBodyCount()); }

void PhysicsWorld::syncBody(GameObject& obj) {
  if (obj.body_ || !obj.alive() || !obj.activeInHierarchy()) return;
  bool anyCollider = std::any_of(obj.colliders_.begin(), obj.colliders_.end(), [](Collider* c) { return c->enabled; });
  Rigidbody* rb = obj.get<Rigidbody>();
  if (!anyCollider && !rb) return;
  b2BodyDef def;
  def.type = !rb ? b2_staticBody : rb->type == BodyType::Dynamic ? b2_dynamicBody
             : rb->type == BodyType::Kinematic                  ? b2_kinematicBody
                                                                : b2_staticBody;
  Vec3 p = obj.position();
  def.position = {p.x, p.y};
  def.fixedRotation = true;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&obj);
  if (rb) {
    def.gravityScale = rb->gravityScale;
    def.linearDamping = rb->linearDamping;
    def.linearVelocity = b2(rb->pendingVelocity_);
  }
  obj.body_ = world_->CreateBody(&def);
  for (auto* c : obj.colliders_)
    if (c->enabled) attachFixture(obj, *c);
  if (rb && (rb->pendingForce_.x != 0 || rb->pendingForce_.y != 0)) {
    obj.body_->ApplyForceToCenter(b2(rb->pendingForce_), true);
    rb->stepForce_ = rb->pendingForce_;
    rb->pendingForce_ = {};
  }
  if (def.type != b2_staticBody) moving_.push_back(obj.body_);
}

void PhysicsWorld::attachFixture(GameObject& obj, Collider& col) {
  if (!obj.body_ || col.fixture_) return;
  if (!col.id_) col.id_ = nextColliderId_++;
  if (colliders_.size() <= col.id_) colliders_.resize(col.id_ + 1, nullptr);
  colliders_[col.id_] = &col;
  Vec2 sc = obj.lossyScale();
  Vec2 center{col.offset.x * sc.x, col.offset.y * sc.y};
  b2FixtureDef fd;
  b2PolygonShape box;
  b2CircleShape circle;
  if (col.shape == ShapeKind::Box) {
    Vec2 h = col.worldHalfExtents();
    box.SetAsBox(h.x, h.y, b2(center), 0);
    fd.shape = &box;
    col.builtHalf_ = h;
  } else {
    circle.m_radius = col.worldRadius();
    circle.m_p = b2(center);
    fd.shape = &circle;
    col.builtRadius_ = circle.m_radius;
  }
  col.builtCenter_ = center;
  fd.isSensor = col.trigger_;
  fd.friction = col.friction;
  fd.restitution = col.restitution;
  fd.density = 1;
  fd.userData.pointer = col.id_;
  col.fixture_ = obj.body_->CreateFixture(&fd);
  measureThinnestPart(obj);
  if (obj.body_->GetType() == b2_staticBody) wakeOverlapping(*world_, *col.fixture_);
  if (Rigidbody* rb = obj.get<Rigidbody>(); rb && obj.body_->GetType() == b2_dynamicBody) {
    b2MassData md;
    md.center.SetZero();  // b2Vec2 does not initialise itself
    md.mass = std::max(0.001f, rb->mass);
    md.I = 1;
    obj.body_->SetMassData(&md);
  }
}

void PhysicsWorld::detachFixture(Collider& col) {
  if (!col.fixture_) return;
  wakeTouching(col.fixture_->GetBody(), col.fixture_);
  col.fixture_->GetBody()->DestroyFixture(col.fixture_);  // records EndContact for touching pairs
  col.fixture_ = nullptr;
  measureThinnestPart(col.gameObject());
}

void PhysicsWorld::removeBody(GameObject& obj) {
  if (!obj.body_) return;
  for (auto* c : obj.colliders_) c->fixture_ = nullptr;
  if (Rigidbody* rb = obj.get<Rigidbody>()) rb->stepForce_ = {}, rb->fast_ = false;
  moving_.erase(std::remove(moving_.begin(), moving_.end(), obj.body_), moving_.end());
  wakeTouching(obj.body_);
  world_->DestroyBody(obj.body_);  // records EndContact for touching pairs
  obj.body_ = nullptr;
}

void PhysicsWorld::forget(GameObject& obj) {
  removeBody(obj);
  for (auto* c : obj.colliders_)
    if (c->id_ && c->id_ < colliders_.size()) colliders_[c->id_] = nullptr;
}

void PhysicsWorld::rebuildFixtures(GameObject& obj) {
  if (!obj.body_) return;
  Vec2 sc = obj.lossyScale();
  for (auto* c : obj.colliders_) {
    if (!c->fixture_) continue;
    Vec2 center{c->offset.x * sc.x, c->offset.y * sc.y};
    bool same = center == c->builtCenter_ &&
                (c->shape == ShapeKind::Box ? c->worldHalfExtents() == c->builtHalf_ : c->worldRadius() == c->builtRadius_);
    if (same) continue;  // a mirror of a centred shape changes nothing
    detachFixture(*c);
    attachFixture(obj, *c);
  }
  teleport(obj);
}

void PhysicsWorld::teleport(GameObject& obj) {
  if (!obj.body_) return;
  Vec3 p = obj.position();
  obj.body_->SetTransform({p.x, p.y}, 0);
  if (obj.body_->GetType() != b2_staticBody) obj.body_->SetAwake(true);
  wakeTouching(obj.body_);
}

void PhysicsWorld::writeBackTransforms() {
  for (b2Body* b : moving_) {
    if (!b->IsAwake()) continue;
    auto* obj = reinterpret_cast<GameObject*>(b->GetUserData().pointer);
    b2Vec2 p = b->GetPosition();
    Vec3 world{p.x, p.y, obj->position().z};
    // Write the position without teleporting the body back.
    const Vec3 was = obj->localPos_;
    if (obj->parent_) {
      Vec3 pp = obj->parent_->position();
      Vec2 ps = obj->parent_->lossyScale();
      obj->localPos_ = {ps.x != 0 ? (world.x - pp.x) / ps.x : 0, ps.y != 0 ? (world.y - pp.y) / ps.y : 0, world.z - pp.z};
    } else {
      obj->localPos_ = world;
    }
    if (!(obj->localPos_ == was)) obj->touch();
    for (auto* c : obj->children_) c->transformChanged(false);
  }
}

Collider* PhysicsWorld::collider(uint32_t id) const { return id < colliders_.size() ? colliders_[id] : nullptr; }

std::vector<ContactRecord> PhysicsWorld::takeRecords() { return std::exchange(listener_->records, {}); }

void PhysicsWorld::takeRecords(std::vector<ContactRecord>& out) {
  out.clear();
  out.swap(listener_->records);
}

template <class Test>
std::vector<Collider*> PhysicsWorld::query(Vec2 lo, Vec2 hi, Test test, bool firstOnly) const {
  struct Callback : b2QueryCallback {
    const PhysicsWorld* self;
    Test* test;
    bool firstOnly;
    std::vector<Collider*> found;
    bool ReportFixture(b2Fixture* f) override {
      Collider* c = self->collider(idOf(f));
      if (!c || !c->gameObject().alive() || !c->enabled || !(*test)(*c)) return true;
      found.push_back(c);
      return !firstOnly;
    }
  } cb;
  cb.self = this;
  cb.test = &test;
  cb.firstOnly = firstOnly;
  constexpr float e = 1e-4f;
  b2AABB box;
  box.lowerBound = {lo.x - e, lo.y - e};
  box.upperBound = {hi.x + e, hi.y + e};
  world_->QueryAABB(&cb, box);
  return std::move(cb.found);
}

Collider* PhysicsWorld::overlapPoint(Vec2 p) const {
  // A solid collider wins over a trigger at the same point, so a tap on the
  // block under a creature's sensor still finds the block.
  auto found = query(p, p, [&](const Collider& c) { return c.overlapsPoint(p); }, false);
  auto solid = std::find_if(found.begin(), found.end(), [](const Collider* c) { return !c->isTrigger(); });
  if (solid != found.end()) return *solid;
  return found.empty() ? nullptr : found.front();
}

std::vector<Collider*> PhysicsWorld::overlapCircle(Vec2 center, float r) const {
  return query(center - Vec2{r, r}, center + Vec2{r, r}, [&](const Collider& c) { return c.overlapsCircle(center, r); },
               false);
}

std::vector<Collider*> PhysicsWorld::overlapArea(Vec2 a, Vec2 b) const {
  Vec2 lo{std::min(a.x, b.x), std::min(a.y, b.y)}, hi{std::max(a.x, b.x), std::max(a.y, b.y)};
  return query(lo, hi, [&](const Collider& c) { return c.overlapsRect(lo, hi); }, false);
}

}  // namespace engine
