#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

class b2World;
class b2Body;
class b2Fixture;

namespace engine {

enum class BodyType { Static, Kinematic, Dynamic };

// A physics body on its object. Objects with colliders but no Rigidbody
// get a static body. Rotation is always fixed: this world has none.
class Rigidbody : public Copyable<Rigidbody> {
 public:
  BodyType type = BodyType::Dynamic;
  float mass = 1;
  float gravityScale = 1;
  float linearDamping = 0;

  Vec2 velocity() const;
  void setVelocity(Vec2 v);
  // Ordinary (continuous) force: acts over the next physics step.
  void addForce(Vec2 force);
  bool awake() const;

 private:
  friend class PhysicsWorld;
  b2Body* body() const;
  Vec2 pendingVelocity_{};
  Vec2 pendingForce_{};
  Vec2 stepForce_{};   // added since the last step: part of the speed it will reach
  bool fast_ = false;  // may move farther than its own half size in this step
  float thinnest_ = 0;  // half the smallest extent of its solid shapes (0: none)
};

enum class ShapeKind { Box, Circle };

// A box or circle collider on its object. Sizes are in the object's local
// units: the world shape follows the object's scale, mirrored when x < 0.
class Collider : public Copyable<Collider> {
 public:
  ShapeKind shape = ShapeKind::Box;
  Vec2 size{1, 1};  // box: full width and height
  float radius = 0.5f;  // circle
  Vec2 offset{};
  float friction = 0.4f;
  float restitution = 0;

  static Collider box(Vec2 size, Vec2 offset = {}, bool trigger = false);
  static Collider circle(float radius, Vec2 offset = {}, bool trigger = false);

  bool isTrigger() const { return trigger_; }
  void setTrigger(bool trigger);
  bool isEnabled() const { return enabled; }
  void setEnabled(bool on);
  // Changing the shape after the object is live goes through here.
  void setShape(Vec2 size, Vec2 offset);

  const std::string& tag() const;  // the object's tag
  uint32_t id() const { return id_; }

  // World-space geometry (box as centre + half extents; circle centre + radius).
  Vec2 worldCenter() const;
  Vec2 worldHalfExtents() const;
  float worldRadius() const;
  bool overlapsPoint(Vec2 p) const;
  bool overlapsCircle(Vec2 c, float r) const;
  bool overlapsRect(Vec2 lo, Vec2 hi) const;

  Collider(const Collider& o);
  Collider& operator=(const Collider&) = delete;
  Collider() = default;

 private:
  friend class PhysicsWorld;
  friend class Scene;
  void rebuild();
  bool trigger_ = false;
  Vec2 builtCenter_{}, builtHalf_{};
  float builtRadius_ = 0;
  b2Fixture* fixture_ = nullptr;
  uint32_t id_ = 0;
};

struct ContactRecord {
  uint32_t a, b;
  bool begin;
};

// The scene's Box2D world. Box2D callbacks only record; the scene
// dispatches enter/stay/exit to behaviours after each step.
class PhysicsWorld {
 public:
  explicit PhysicsWorld(Vec2 gravity);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void step(float dt);
  // Bodies exist exactly while their object is live and active in hierarchy.
  void syncBody(GameObject& obj);
  void removeBody(GameObject& obj);
  void rebuildFixtures(GameObject& obj);
  // After a step, moving bodies write their positions back to their objects.
  void writeBackTransforms();
  // Body moved by game code.
  void teleport(GameObject& obj);
  // The object is about to be freed: its colliders stop resolving.
  void forget(GameObject& obj);

  Collider* collider(uint32_t id) const;
  std::vector<ContactRecord> takeRecords();
  // The same into `out` (cleared first), keeping both lists' memory.
  void takeRecords(std::vector<ContactRecord>& out);

  // Queries (triggers included; only enabled colliders of live, active objects).
  Collider* overlapPoint(Vec2 p) const;  // a solid one before a trigger
  std::vector<Collider*> overlapCircle(Vec2 center, float radius) const;
  std::vector<Collider*> overlapArea(Vec2 cornerA, Vec2 cornerB) const;

  void attachFixture(GameObject& obj, Collider& col);
  void detachFixture(Collider& col);

  Vec2 gravity() const { return gravity_; }
  b2World& raw() { return *world_; }
  size_t bodyCount() const;
  // Whether the last step swept bodies for tunnelling (see step()).
  bool lastStepWasContinuous() const { return continuous_; }

 private:
  class Listener;
  template <class Test>
  std::vector<Collider*> query(Vec2 lo, Vec2 hi, Test test, bool firstOnly) const;
  // Marks the bodies that could pass through a wall in a step of `dt`; true if any.
  bool markFastBodies(float dt);
  void measureThinnestPart(GameObject& obj) const;

  std::unique_ptr<b2World> world_;
  std::unique_ptr<Listener> listener_;
  std::vector<Collider*> colliders_;  // by id; ids are never reused in a world
  std::vector<b2Body*> moving_;
  uint32_t nextColliderId_ = 1;
  Vec2 gravity_;
  bool continuous_ = false;
};

}  // namespace engine
