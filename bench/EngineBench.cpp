// What one busy frame costs in the engine layer, next to Box2D doing the
// same physics alone: the difference is the engine's own overhead.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "platform/Engine.h"
#include "platform/Physics.h"

namespace {

using namespace engine;

constexpr int kBlocks = 500;
constexpr int kColumns = 100;  // two dynamic bodies stacked in each: 200
constexpr int kStack = 2;
constexpr float kBlock = 1.6f;
constexpr float kBody = 1.5f;
constexpr float kStep = 0.02f;
constexpr int kSettleFrames = 100;
const Vec2 kGravity{0, -9.81f * 3};

float columnX(int c) { return float(5 * c + 2) * kBlock; }
float stackY(int level) { return kBlock / 2 + kBody / 2 + float(level) * kBody; }

// A creature-like behaviour: pushes its body every step (which keeps it
// awake, as walking does), counts frames and touches.
class Busy : public Behaviour<Busy> {
 public:
  int frames = 0, steps = 0, touches = 0;
  void awake() override { body_ = gameObject().get<Rigidbody>(); }
  void fixedUpdate() override {
    ++steps;
    body_->addForce({0, 0});
  }
  void update() override { ++frames; }
  void onCollisionStay(Collider&) override { ++touches; }

 private:
  Rigidbody* body_ = nullptr;
};

// What one touch asks of the world: the collider under it, then small probes.
class Toucher : public Behaviour<Toucher> {
 public:
  size_t found = 0;
  void update() override {
    PhysicsWorld& ph = gameObject().scene()->physics();
    Vec2 at{columnX(kColumns / 2), stackY(0)};
    found += ph.overlapPoint(at) != nullptr;
    found += ph.overlapCircle(at + Vec2{kBlock, 0}, 0.1f).size();
    found += ph.overlapCircle(at - Vec2{0, kBlock}, 0.1f).size();
  }
};

void buildBusyWorld(Scene& s) {
  for (int i = 0; i < kBlocks; ++i) {
    GameObject& b = s.create("block");
    b.setPosition({float(i) * kBlock, 0, 0});
    b.add<Collider>(Collider::box({kBlock, kBlock}));
  }
  for (int c = 0; c < kColumns; ++c)
    for (int k = 0; k < kStack; ++k) {
      GameObject& o = s.create("body");
      o.setPosition({columnX(c), stackY(k), 0});
      o.add<Rigidbody>();
      o.add<Collider>(Collider::box({kBody, kBody}));
      o.add<Busy>();
    }
  s.create("touch").add<Toucher>();
}

void BM_BusyFrame_Engine(benchmark::State& state) {
  EngineConfig cfg;
  cfg.gravity = kGravity;
  Engine e(cfg, nullptr, nullptr, nullptr);
  e.registerScene("Busy", 0, buildBusyWorld);
  e.loadSceneNow("Busy");
  for (int i = 0; i < kSettleFrames; ++i) e.frame(kStep);
  for (auto _ : state) {
    e.input().beginFrame();
    e.frame(kStep);  // exactly one fixed step
  }
  size_t awake = 0;
  for (b2Body* b = e.scene().physics().raw().GetBodyList(); b; b = b->GetNext()) awake += b->IsAwake();
  state.counters["awakeBodies"] = double(awake);
  state.counters["contacts"] = double(e.scene().physics().raw().GetContactCount());
}
BENCHMARK(BM_BusyFrame_Engine)->Unit(benchmark::kMicrosecond);

// The same bodies, shapes, mass and step straight on Box2D.
void BM_BusyFrame_RawBox2D(benchmark::State& state) {
  b2World world({kGravity.x, kGravity.y});
  auto addBox = [&](b2BodyType type, float x, float y, float size) {
    b2BodyDef def;
    def.type = type;
    def.position = {x, y};
    def.fixedRotation = true;
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(size / 2, size / 2);
    b2FixtureDef fd;
    fd.shape = &box;
    fd.friction = 0.4f;
    fd.density = 1;
    body->CreateFixture(&fd);
    if (type == b2_dynamicBody) {
      b2MassData md{};
      md.mass = 1;
      md.I = 1;
      body->SetMassData(&md);
    }
    return body;
  };
  for (int i = 0; i < kBlocks; ++i) addBox(b2_staticBody, float(i) * kBlock, 0, kBlock);
  std::vector<b2Body*> bodies;
  for (int c = 0; c < kColumns; ++c)
    for (int k = 0; k < kStack; ++k) bodies.push_back(addBox(b2_dynamicBody, columnX(c), stackY(k), kBody));
  auto step = [&] {
    for (b2Body* b : bodies) b->ApplyForceToCenter({0, 0}, true);
    world.Step(kStep, 8, 3);
  };
  for (int i = 0; i < kSettleFrames; ++i) step();
  for (auto _ : state) step();
  size_t awake = 0;
  for (b2Body* b : bodies) awake += b->IsAwake();
  state.counters["awakeBodies"] = double(awake);
  state.counters["contacts"] = double(world.GetContactCount());
}
BENCHMARK(BM_BusyFrame_RawBox2D)->Unit(benchmark::kMicrosecond);

}  // namespace
