#include "platform/Engine.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/Animator.h"
#include "platform/Render.h"

namespace engine {

namespace {
Engine* gCurrent = nullptr;  // the one engine of this process, owned by main or a test
constexpr double kStepEpsilon = 1e-9;
}  // namespace

Engine* Engine::current() { return gCurrent; }
void Engine::setCurrent(Engine* engine) { gCurrent = engine; }

Engine::Engine(EngineConfig config, std::unique_ptr<RenderBackend> render, std::unique_ptr<AudioBackend> audio,
               std::unique_ptr<Store> store)
    : config_(config),
      render_(render ? std::move(render) : std::make_unique<NullRender>(config.screen)),
      audio_(audio ? std::move(audio) : std::make_unique<SilentAudio>()),
      store_(store ? std::move(store) : Store::open(":memory:")),
      random_(config.seed),
      bindings_(InputBindings::load(*store_)),
      links_(config.openLinks) {
  recorder_ = std::make_unique<FrameRecorder>(*render_);
  auto gameTime = [this] { return time_.time; };
  ads_ = std::make_unique<AdServices>(std::make_unique<FakeAdMob>(gameTime, config.adFill),
                                      std::make_unique<FakeMax>(gameTime, config.adFill));
  gCurrent = this;
}

WebClient& Engine::web() {
  if (!web_) web_ = std::make_unique<WebClient>(config_.web);
  return *web_;
}

void Engine::setAdServices(std::unique_ptr<AdMobService> admob, std::unique_ptr<MaxService> max) {
  ads_ = std::make_unique<AdServices>(std::move(admob), std::move(max));
}

Engine::~Engine() {
  scene_.reset();
  if (gCurrent == this) gCurrent = nullptr;
}

void Engine::registerScene(const std::string& name, int index, SceneBuilder build) {
  scenes_.push_back({name, index, std::move(build)});
}

bool Engine::hasScene(const std::string& name) const {
  return std::any_of(scenes_.begin(), scenes_.end(), [&](const SceneEntry& s) { return s.name == name; });
}

void Engine::loadScene(const std::string& name) { pendingLoad_ = name; }

void Engine::loadScene(int index) {
  for (auto& s : scenes_)
    if (s.index == index) pendingLoad_ = s.name;
}

void Engine::loadSceneNow(const std::string& name) {
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const SceneEntry& s) { return s.name == name; });
  if (it == scenes_.end()) return;
  scene_.reset();  // every object of the old scene goes
  ui_.reset();
  keyboard_.dropFocus();  // nothing of the new scene asked for it
  fixedAccumulator_ = 0;
  scene_ = std::make_unique<Scene>(*this, it->name, it->index, config_.gravity);
  scene_->beginLoading();
  it->build(*scene_);
  scene_->finishLoading();
}

void Engine::applyPendingLoad() {
  if (!pendingLoad_) return;
  std::string name = *pendingLoad_;
  pendingLoad_.reset();
  loadSceneNow(name);
}

// One frame, in the one order everything relies on:
//   input (UI claims its touches) -> starts -> fixed steps (fixedUpdate,
//   physics, contacts) -> update -> due routines -> animation/effects ->
//   late update (camera) -> removals -> scene change. Rendering follows,
//   called by the runner, so headless frames skip it entirely.
void Engine::frame(double realDt) {
  if (!scene_) return;
  // The first frame is the moment zero of the script clock (frame k at k/fps),
  // but it still lasts realDt: physics owes its steps for every frame.
  if (time_.frameCount > 0) time_.unscaledTime += realDt;
  time_.unscaledDeltaTime = float(realDt);
  const float scaled = float(realDt) * time_.timeScale;
  time_.time += scaled;
  time_.deltaTime = scaled;
  if (auto* silent = dynamic_cast<SilentAudio*>(audio_.get())) silent->clock = time_.unscaledTime;

  // Touches that land on the UI belong to it; the world sees the rest.
  ui_.process(*scene_, input_, screenSize());
  input_.finishFrame();

  scene_->beginFrame();
  scene_->runStarts();
  runFixedSteps();
  time_.deltaTime = scaled;
  scene_->runUpdates();
  scene_->runRoutines(time_.time);
  advanceEffects(scaled);
  scene_->runLateUpdates();
  scene_->flushRemovals();
  applyPendingLoad();
  ++time_.frameCount;
}

void Engine::shutdown() {
  if (std::exchange(shutDown_, true) || !scene_) return;
  scene_->runApplicationQuit();
}

void Engine::runFixedSteps() {
  // Physics owes as many 0.02 s steps as the scaled time that passed.
  fixedAccumulator_ += double(time_.deltaTime);
  while (fixedAccumulator_ + kStepEpsilon >= Time::kFixedStep && scene_) {
    fixedAccumulator_ -= Time::kFixedStep;
    time_.deltaTime = Time::kFixedStep;
    scene_->fixedStep(Time::kFixedStep);
  }
}

void Engine::advanceEffects(float dt) {
  bool draws = render_->drawsAnything();
  // An animation event may create objects or components: those created now
  // start advancing next frame.
  scene_->effects().forEach([&](const PassList<Component>::Entry& e) {
    GameObject* o = e.object;
    if (!o->alive() || !o->activeInHierarchy()) return;
    if (auto* a = dynamic_cast<Animator*>(e.item))
      a->advance(dt);
    else if (auto* p = dynamic_cast<ParticleEffect*>(e.item); p && draws && p->enabled)
      simulateParticles(*p, o->position(), dt);  // only seen, never felt: skipped headless
  });
}

void Engine::simulateParticles(ParticleEffect& p, Vec3 at, float dt) {
  // Own tiny generator: effects must not disturb the game's random numbers.
  auto rnd = [&p] {
    p.rng ^= p.rng << 13;
    p.rng ^= p.rng >> 17;
    p.rng ^= p.rng << 5;
    return float(p.rng & 0xFFFFFF) / float(0xFFFFFF);
  };
  Vec2 origin = at.xy();
  if (p.screenSpaceArea)
    if (GameObject* cam = scene_->mainCamera()) origin = cam->position().xy();
  auto emit = [&] {
    Vec2 pos{origin.x + (rnd() - 0.5f) * p.area.x, origin.y + (rnd() - 0.5f) * p.area.y};
    float ang = rnd() * 6.2831853f;
    Vec2 vel = p.baseVelocity + Vec2{std::cos(ang), std::sin(ang)} * (p.speed * (0.3f + 0.7f * rnd()));
    p.particles.push_back({pos, vel, 0, p.lifetime * (0.6f + 0.4f * rnd())});
  };
  if (!p.burstDone) {
    p.burstDone = true;
    for (int i = 0; i < p.burstCount; ++i) emit();
  }
  p.emitCarry += p.ratePerSecond * dt;
  for (; p.emitCarry >= 1; p.emitCarry -= 1) emit();
  for (auto& q : p.particles) {
    q.vel = q.vel + p.gravity * dt;
    q.pos = q.pos + q.vel * dt;
    q.age += dt;
  }
  p.particles.erase(std::remove_if(p.particles.begin(), p.particles.end(), [](auto& q) { return q.age >= q.life; }),
                    p.particles.end());
}

Vec2 Engine::screenToWorld(Vec2 p) const {
  GameObject* cam = scene_ ? scene_->mainCamera() : nullptr;
  Camera* c = cam ? cam->get<Camera>() : nullptr;
  if (!c) return p;
  Vec2 screen = screenSize();
  float upp = 2 * c->halfHeight(screen) / screen.y;
  Vec3 cp = cam->position();
  return {cp.x + (p.x - screen.x / 2) * upp, cp.y - (p.y - screen.y / 2) * upp};
}

Vec2 Engine::worldToScreen(Vec2 w) const {
  GameObject* cam = scene_ ? scene_->mainCamera() : nullptr;
  Camera* c = cam ? cam->get<Camera>() : nullptr;
  if (!c) return w;
  Vec2 screen = screenSize();
  float ppu = screen.y / (2 * c->halfHeight(screen));
  Vec3 cp = cam->position();
  return {screen.x / 2 + (w.x - cp.x) * ppu, screen.y / 2 - (w.y - cp.y) * ppu};
}

}  // namespace engine
