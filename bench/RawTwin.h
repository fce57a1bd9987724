#pragma once
// Plain Box2D doing the same physics as an engine scene: a fresh world with a
// copy of every body and shape, for the "raw" half of a benchmark pair.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <memory>
#include <unordered_map>
#include <vector>

namespace benchsupport {

struct RawTwin {
  std::unique_ptr<b2World> world;
  std::unordered_map<const b2Body*, b2Body*> copyOf;
};

// Box2D lists the newest first; copies are made oldest first, so the twin's
// lists (and the order its solver visits them in) match the original's.
template <class T, class Next>
std::vector<T*> oldestFirst(T* newest, Next next) {
  std::vector<T*> all;
  for (T* x = newest; x; x = next(x)) all.push_back(x);
  return {all.rbegin(), all.rend()};
}

inline void copyFixtures(b2Body& from, b2Body& to) {
  for (b2Fixture* f : oldestFirst(from.GetFixtureList(), [](b2Fixture* x) { return x->GetNext(); })) {
    b2FixtureDef fd;
    b2PolygonShape polygon;
    b2CircleShape circle;
    if (f->GetType() == b2Shape::e_circle) {
      circle = *static_cast<const b2CircleShape*>(f->GetShape());
      fd.shape = &circle;
    } else {
      polygon = *static_cast<const b2PolygonShape*>(f->GetShape());
      fd.shape = &polygon;
    }
    fd.friction = f->GetFriction();
    fd.restitution = f->GetRestitution();
    fd.density = f->GetDensity();
    fd.isSensor = f->IsSensor();
    fd.filter = f->GetFilterData();
    to.CreateFixture(&fd);
  }
}

// Continuous collision is off as in the engine's steps where nothing moves
// fast enough to pass through a wall (the benchmarks count those steps).
inline RawTwin twinOf(b2World& from) {
  RawTwin twin;
  twin.world = std::make_unique<b2World>(from.GetGravity());
  twin.world->SetContinuousPhysics(false);
  for (b2Body* b : oldestFirst(from.GetBodyList(), [](b2Body* x) { return x->GetNext(); })) {
    b2BodyDef def;
    def.type = b->GetType();
    def.position = b->GetPosition();
    def.angle = b->GetAngle();
    def.linearVelocity = b->GetLinearVelocity();
    def.linearDamping = b->GetLinearDamping();
    def.fixedRotation = b->IsFixedRotation();
    def.bullet = b->IsBullet();
    def.awake = b->IsAwake();
    def.enabled = b->IsEnabled();
    def.gravityScale = b->GetGravityScale();
    b2Body* copy = twin.world->CreateBody(&def);
    copyFixtures(*b, *copy);
    if (b->GetType() == b2_dynamicBody) {
      b2MassData md;
      b->GetMassData(&md);
      copy->SetMassData(&md);
    }
    twin.copyOf[b] = copy;
  }
  return twin;
}

// Times `timed` frame by frame with `other` run between its frames, so both
// halves of a pair meet the same machine (load, clock speed, caches) and a
// ratio of the two is not at the mercy of what else runs on a shared host.
// Use with UseManualTime(); gives the seconds each half took in all.
struct PairedSeconds {
  double timed = 0, other = 0;
};
template <class Timed, class Other>
PairedSeconds timePaired(benchmark::State& state, Timed&& timed, Other&& other) {
  using Clock = std::chrono::steady_clock;
  PairedSeconds total;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    timed();
    const auto t1 = Clock::now();
    other();
    const auto t2 = Clock::now();
    const double mine = std::chrono::duration<double>(t1 - t0).count();
    state.SetIterationTime(mine);
    total.timed += mine;
    total.other += std::chrono::duration<double>(t2 - t1).count();
  }
  return total;
}

}  // namespace benchsupport
