#include "nature/Animal.h"

#include "hazards/Creature.h"
#include "platform/Engine.h"
#include "world/display.h"

namespace game {

namespace {
constexpr float kWalkMin = 1, kWalkMax = 3;
constexpr float kRestMin = 3, kRestMax = 10;
}  // namespace

void Animal::awake() {
  engine::GameObject& self = gameObject();
  aSource = self.get<engine::AudioSource>();
  rb = self.get<engine::Rigidbody>();
  anim = self.get<engine::Animator>();
  startRoutine(waitRunAndChangeDirection());
}

void Animal::update() {
  if (go) creature::walk(rb, kSpeed, dir);
}

// One step and one wait per run; the next run starts when the wait ends,
// so the animal wanders for as long as it exists.
engine::Routine Animal::waitRunAndChangeDirection() {
  engine::Random& random = engine().random();
  if (go) {
    go = false;
    if (anim) anim->setTrigger("stay");
    co_await engine::wait(random.range(kRestMin, kRestMax));
    startNextRun();
    co_return;
  }
  go = true;
  if (anim) anim->setTrigger("walk");
  dir = 2 * random.range(0, 2) - 1;
  creature::face(gameObject(), dir);
  co_await engine::wait(random.range(kWalkMin, kWalkMax));
  startNextRun();  // the rest begins at once, in this same frame
  callIfPlayerNear();
}

void Animal::startNextRun() { startRoutine(waitRunAndChangeDirection()); }

void Animal::callIfPlayerNear() {
  const display* world = display::find();
  const engine::GameObject* player = world ? world->player.get() : nullptr;
  if (!player) return;
  if (engine::distance(player->position().xy(), gameObject().position().xy()) >= kHearingDistance) return;
  creature::playClip(world, aSource, callClip());
}

}  // namespace game
