// What one busy frame costs in the engine layer, next to Box2D doing the
// same physics alone: the difference is the engine's own overhead.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "bench/RawTwin.h"
#include "platform/Engine.h"
#include "platform/Physics.h"

namespace {

using namespace engine;

constexpr int kStack = 2;  // dynamic bodies stand in stacks of two
constexpr float kBlock = 1.6f;
constexpr float kBody = 1.5f;
constexpr float kStep = 0.02f;
constexpr int kSettleFrames = 100;
const Vec2 kGravity{0, -9.81f * 3};

// A row of `blocks` static blocks with `bodies` dynamic ones in stacks of
// two spread evenly along it (at least two units apart, so stacks never
// touch each other).
struct BusyLayout {
  int blocks, bodies;
  int columns() const { return bodies / kStack; }
  float columnX(int c) const { return (float(c) + 0.5f) * float(blocks) / float(columns()) * kBlock; }
  static float stackY(int level) { return kBlock / 2 + kBody / 2 + float(level) * kBody; }
};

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
  Vec2 at;
  size_t found = 0;
  void update() override {
    PhysicsWorld& ph = gameObject().scene()->physics();
    found += ph.overlapPoint(at) != nullptr;
    found += ph.overlapCircle(at + Vec2{kBlock, 0}, 0.1f).size();
    found += ph.overlapCircle(at - Vec2{0, kBlock}, 0.1f).size();
  }
};

void buildBusyWorld(Scene& s, const BusyLayout& l) {
  for (int i = 0; i < l.blocks; ++i) {
    GameObject& b = s.create("block");
    b.setPosition({float(i) * kBlock, 0, 0});
    b.add<Collider>(Collider::box({kBlock, kBlock}));
  }
  for (int c = 0; c < l.columns(); ++c)
    for (int k = 0; k < kStack; ++k) {
      GameObject& o = s.create("body");
      o.setPosition({l.columnX(c), BusyLayout::stackY(k), 0});
      o.add<Rigidbody>();
      o.add<Collider>(Collider::box({kBody, kBody}));
      o.add<Busy>();
    }
  s.create("touch").add<Toucher>().at = {l.columnX(l.columns() / 2), BusyLayout::stackY(0)};
}

std::unique_ptr<Engine> busyEngine(const BusyLayout& l) {
  EngineConfig cfg;
  cfg.gravity = kGravity;
  auto e = std::make_unique<Engine>(cfg, nullptr, nullptr, nullptr);
  e->registerScene("Busy", 0, [l](Scene& s) { buildBusyWorld(s, l); });
  e->loadSceneNow("Busy");
  return e;
}

void countBodies(benchmark::State& state, b2World& world) {
  size_t awake = 0;
  for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) awake += b->GetType() == b2_dynamicBody && b->IsAwake();
  state.counters["awakeBodies"] = double(awake);
  state.counters["contacts"] = double(world.GetContactCount());
}

BusyLayout layoutOf(const benchmark::State& state) { return {int(state.range(0)), int(state.range(1))}; }

// The engine scene and, beside it, plain Box2D stepping a copy of its world
// with the same pushes and step.
struct BusyPair {
  std::unique_ptr<Engine> engine;
  benchsupport::RawTwin twin;
  std::vector<b2Body*> bodies;
  int continuous = 0;

  // Copied once the stacks have settled, so both start from the same state.
  explicit BusyPair(const BusyLayout& l) : engine(busyEngine(l)) {
    for (int i = 0; i < kSettleFrames; ++i) engineFrame();
    twin = benchsupport::twinOf(engine->scene().physics().raw());
    for (b2Body* b = twin.world->GetBodyList(); b; b = b->GetNext())
      if (b->GetType() == b2_dynamicBody) bodies.push_back(b);
    for (int i = 0; i < kSettleFrames; ++i) engineFrame(), rawStep();
    continuous = 0;
  }
  // One busy frame: one fixed step with every body pushed, contacts handed
  // out, every behaviour's update, the queries of a touch.
  void engineFrame() {
    engine->input().beginFrame();
    engine->frame(kStep);  // exactly one fixed step
    continuous += engine->scene().physics().lastStepWasContinuous();
  }
  void rawStep() {
    for (b2Body* b : bodies) b->ApplyForceToCenter({0, 0}, true);
    twin.world->Step(kStep, 8, 3);
  }
};

void BM_BusyFrame_Engine(benchmark::State& state) {
  BusyPair pair(layoutOf(state));
  auto t = benchsupport::timePaired(state, [&] { pair.engineFrame(); }, [&] { pair.rawStep(); });
  countBodies(state, pair.engine->scene().physics().raw());
  state.counters["vsRaw"] = t.other > 0 ? t.timed / t.other : 0;
  state.counters["continuousSteps"] = double(pair.continuous);
}

// The same bodies, shapes, mass and step straight on Box2D.
void BM_BusyFrame_RawBox2D(benchmark::State& state) {
  BusyPair pair(layoutOf(state));
  benchsupport::timePaired(state, [&] { pair.rawStep(); }, [&] { pair.engineFrame(); });
  countBodies(state, *pair.twin.world);
}

void busyGrid(benchmark::internal::Benchmark* b) {
  b->ArgsProduct({{500, 1000, 2000, 4000, 8000}, {50, 100, 200, 400, 800}})
      ->UseManualTime()
      ->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_BusyFrame_Engine)->Apply(busyGrid);
BENCHMARK(BM_BusyFrame_RawBox2D)->Apply(busyGrid);

}  // namespace
