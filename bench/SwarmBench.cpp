// Where a long level really spends: a crowd of zombies on level 20's layout
// walking against walls and each other, in the real game next to plain Box2D
// stepping the same bodies the same way.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <vector>

#include "bench/GameSupport.h"
#include "bench/RawTwin.h"
#include "hazards/Zombi.h"
#include "world/Catalogue.h"
#include "world/LevelLayouts.h"
#include "world/SavedState.h"
#include "world/display.h"

namespace {

using benchsupport::kFrame;
using game::cellCoord;

constexpr int kLevel = 20;
constexpr int kLeftWall = 1, kRightWall = 25, kWallRows = 14;  // the ground runs over columns -2..24
constexpr int kCrowdColumns = 30;                              // from x = 3.2, 1.2 apart
constexpr int kSettleFrames = 600;                             // ten seconds: the crowd has piled up
constexpr int kTogetherFrames = 60;                            // the copy's contacts form again
constexpr double kStepEpsilon = 1e-9;                          // as the engine owes its steps

// Level 20 as built, walled in at both ends, the player behind the left
// wall, and `zombies` zombies in rows above the ground; every one walks left.
std::unique_ptr<engine::Engine> swarmGame(const benchsupport::StoreFile& file, int zombies) {
  auto game = benchsupport::makeGame(file);
  game->store().setInt(game::keys::globalLevel, kLevel);
  game->loadSceneNow("Staza1");
  game->frame(kFrame);  // the level is laid out before its first frame
  game::display& d = *game::display::find();
  for (int col : {kLeftWall, kRightWall})
    for (int row = 1; row <= kWallRows; ++row) d.createBlock(game::kinds::stone, {cellCoord(col), cellCoord(row), 0});
  d.player.get()->setPosition({cellCoord(0), 2.1f, 0});
  const engine::GameObject& zombie = *d.blocks[size_t(game::kinds::zombi)];
  for (int k = 0; k < zombies; ++k) {
    const float x = 3.2f + 1.2f * float(k % kCrowdColumns), y = 2.2f + 2.4f * float(k / kCrowdColumns);
    game->scene().instantiate(zombie, {x, y, 0});
  }
  return game;
}

struct RawZombie {
  b2Body* body;
  float speed;  // signed: the side it walks to
};

// The game with its crowd and, beside it, plain Box2D stepping a copy of the
// same world: each zombie's speed set every frame, 0.02 s steps owed by 1/60 s
// frames, as in the game.
struct SwarmPair {
  benchsupport::StoreFile file;
  std::unique_ptr<engine::Engine> game;
  benchsupport::RawTwin twin;
  std::vector<RawZombie> zombies;
  double owed = 0;
  int continuous = 0, frames = 0;

  // The copy is taken once the crowd has piled up in the game, so the two
  // start from the same heap (crowds that pile up apart differ in cost by
  // more than the engine does), then both go on for a moment before timing.
  explicit SwarmPair(int crowd) : game(swarmGame(file, crowd)) {
    b2World& world = game->scene().physics().raw();
    for (int i = 0; i < kSettleFrames; ++i) gameFrame();
    twin = benchsupport::twinOf(world);
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
      auto* obj = reinterpret_cast<engine::GameObject*>(b->GetUserData().pointer);
      if (auto* z = obj->get<game::Zombi>())
        zombies.push_back({twin.copyOf.at(b), game::Zombi::kSpeed * float(z->side)});
    }
    for (int i = 0; i < kTogetherFrames; ++i) gameFrame(), rawFrame();
    continuous = frames = 0;
  }
  void gameFrame() {
    game->input().beginFrame();
    game->frame(kFrame);
    continuous += game->scene().physics().lastStepWasContinuous();
    ++frames;
  }
  void rawFrame() {
    for (const RawZombie& z : zombies) z.body->SetLinearVelocity({z.speed, z.body->GetLinearVelocity().y});
    for (owed += kFrame; owed + kStepEpsilon >= engine::Time::kFixedStep; owed -= engine::Time::kFixedStep)
      twin.world->Step(engine::Time::kFixedStep, 8, 3);
  }
  int zombiesLeft() const {
    int alive = 0;
    for (auto* o : game->scene().objects()) alive += o->alive() && o->name() == "zombi(Clone)";
    return alive;
  }
};

void countCrowd(benchmark::State& state, b2World& world) {
  state.counters["contacts"] = double(world.GetContactCount());
  state.counters["usPerZombie"] = benchmark::Counter(double(state.iterations()) * double(state.range(0)),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Swarm(benchmark::State& state) {
  SwarmPair pair(int(state.range(0)));
  auto t = benchsupport::timePaired(state, [&] { pair.gameFrame(); }, [&] { pair.rawFrame(); });
  countCrowd(state, pair.game->scene().physics().raw());
  state.counters["vsRaw"] = t.other > 0 ? t.timed / t.other : 0;
  state.counters["continuousStepShare"] = pair.frames ? double(pair.continuous) / pair.frames : 0.0;
  state.counters["zombies"] = pair.zombiesLeft();
}

void BM_Swarm_RawBox2D(benchmark::State& state) {
  SwarmPair pair(int(state.range(0)));
  benchsupport::timePaired(state, [&] { pair.rawFrame(); }, [&] { pair.gameFrame(); });
  countCrowd(state, *pair.twin.world);
}

BENCHMARK(BM_Swarm)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Swarm_RawBox2D)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
