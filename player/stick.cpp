// The player's set-up and movement: joystick runs, jumps, ladders, facing,
// the world bound and the running sound.
#include "player/stick.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "player/PlayerTuning.h"
#include "world/WorldBounds.h"
#include "world/display.h"

namespace game {

using engine::Vec2;

namespace {

// The single-precision 0.4: the start tests (>=) and the rest test (strictly
// inside) use the same value, so a reading is always one or the other.
constexpr float kStickThreshold = 0.4f;
constexpr float kRunForce = 50;
constexpr float kRunSpeedLimit = 8;
constexpr float kJumpSpeed = 12;
constexpr float kRisingSpeed = 0.1f;  // up faster than this after a jump: still leaving the ground
constexpr float kClimbSpeed = 5;
constexpr float kFacing = tuning::kPlayerScale;
constexpr int kRunClip = 6;

bool atRest(float value) { return value > -kStickThreshold && value < kStickThreshold; }

// An upward push that is not mostly sideways.
bool pushedUp(Vec2 in) { return std::fabs(in.x) <= std::fabs(in.y) && in.y >= kStickThreshold; }

// Clip 6 from its start, looping, on the player's first emitter.
void playRunLoop(const std::vector<engine::AudioSource*>& sources) {
  display* d = display::find();
  if (!d || !d->globalSound || sources.empty() || size_t(kRunClip) >= d->soundClips.size()) return;
  engine::AudioSource& src = *sources[0];
  src.clip = d->soundClips[size_t(kRunClip)];
  src.setLoop(true);
  src.play();
}

void face(engine::GameObject& obj, float xScale) { obj.setLocalScale({xScale, obj.localScale().y}); }

// The strip -175..175: at the edge the position is put back every frame.
void keepInsideBound(engine::GameObject& self) {
  const engine::Vec3 p = self.position();
  if (p.x < kWorldLeft)
    self.setPosition({kWorldLeft, p.y, p.z});
  else if (p.x > kWorldRight)
    self.setPosition({kWorldRight, p.y, p.z});
}

Vec2 joystickValue(const engine::ObjectRef& joy) {
  engine::GameObject* j = joy.get();
  auto* control = j ? j->get<engine::Joystick>() : nullptr;
  return control ? control->value() : Vec2{};
}

}  // namespace

void stick::awake() {
  canMinusHealth = true;
  live = true;
  attack = false;
  anim = gameObject().get<engine::Animator>();
  aSource = gameObject().getAll<engine::AudioSource>();
  health = 100;
  healthMax = 100;
}

void stick::update() {
  keepInsideBound(gameObject());

  const Vec2 in = joystickValue(joy);
  const float h = in.x, v = in.y;
  if (std::fabs(h) > std::fabs(v)) {
    if (h >= kStickThreshold)
      goRight();
    else if (h <= -kStickThreshold)
      goLeft();
  } else if (pushedUp(in) && penjanje) {
    Penjanje();
  }

  // A standing player never slides; a knock-back lasts until this frame.
  if (engine::Rigidbody* rb = body(); rb && !move && rb->velocity().x != 0) rb->setVelocity({0, rb->velocity().y});

  if (atRest(h) && atRest(v) && move) {
    if (!aSource.empty() && aSource[0]->isPlaying()) aSource[0]->setLoop(false);  // let the pass finish
    move = false;
    ReleaseAllKey();
  }
}

void stick::fixedUpdate() {
  groundContacts.clear();  // this step's contacts name them again
  engine::Rigidbody* rb = body();
  if (!rb) return;
  if (left)
    pushRun(*rb, -1);
  else if (right)
    pushRun(*rb, 1);
  // While the push up lasts, the climb holds its speed: gravity would take
  // 0.59 of it every step and the climb would read 4.4, not 5. Passing from
  // one ladder block to the next clears `penjanje` for a step whenever one
  // of the player's colliders leaves the lower block; the climb goes on
  // while any of them still overlaps a ladder.
  const bool climbing = pushedUp(joystickValue(joy)) && (penjanje || ladderStayed);
  ladderStayed = false;  // this step's contacts set it again
  if (climbing) {
    const engine::PhysicsWorld& physics = gameObject().scene()->physics();
    rb->addForce({0, -rb->mass * rb->gravityScale * physics.gravity().y});
  }
}

// The force acts during the coming step, so the limit is held against the
// speed the step will end at: capped at 8 less this step's push, a run
// reads 8 after the step, not 8 plus a push.
void stick::pushRun(engine::Rigidbody& rb, float direction) {
  rb.addForce({direction * kRunForce, 0});
  const float push = kRunForce * engine::Time::kFixedStep / rb.mass;
  const float limit = kRunSpeedLimit - push;
  if (Vec2 vel = rb.velocity(); vel.x * direction > limit) rb.setVelocity({direction * limit, vel.y});
}

void stick::goLeft() { startRun(false); }
void stick::goRight() { startRun(true); }

// A run starts once, not every frame; it cancels a swing and sets the facing.
void stick::startRun(bool toRight) {
  if (toRight ? right : left) return;
  playRunLoop(aSource);
  attack = false;
  move = true;
  if (anim) anim->setTrigger("stickRun");
  left = !toRight;
  right = toRight;
  face(gameObject(), toRight ? kFacing : -kFacing);
}

bool stick::risingOffTheGround() {
  const engine::Rigidbody* rb = body();
  return rb && rb->velocity().y > kRisingSpeed;
}

void stick::Jump() {
  if (!colGround) return;
  // Off the ground now, not after the next step: a second press in the
  // frames before it would jump again.
  colGround = false;
  groundContacts.clear();
  jumped = true;
  attack = false;
  left = false;
  right = false;
  if (engine::Rigidbody* rb = body()) rb->setVelocity({rb->velocity().x, kJumpSpeed});
}

void stick::Penjanje() {
  if (engine::Rigidbody* rb = body()) rb->setVelocity({rb->velocity().x, kClimbSpeed});
}

void stick::ReleaseAllKey() {
  if (anim) anim->setTrigger("stickStay");
  left = false;
  right = false;
  down = false;
  up = false;
}

engine::Rigidbody* stick::body() const { return gameObject().get<engine::Rigidbody>(); }

}  // namespace game
