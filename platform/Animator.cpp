/*
 * Runs clips by index: a trigger picks the first clip that names it, and advancing time ends that
 * clip, changes the state and tells the object's enabled behaviours.
 */
#include "platform/Animator.h"

#include "platform/GameObject.h"

namespace engine {

void Animator::setTrigger(const std::string& name) {
  log_.push_back(name);
  for (size_t i = 0; i < clips.size(); ++i) {
    if (clips[i].trigger != name) continue;
    current_ = int(i);
    state = clips[i].state;
    stateTime = 0;
    return;
  }
}

void Animator::advance(float dt) {
  stateTime += dt;
  if (current_ < 0 || clips[size_t(current_)].duration <= 0 || stateTime < clips[size_t(current_)].duration) return;
  const Clip done = clips[size_t(current_)];
  // Cleared before the event goes out, so a trigger set by a handler starts a clip that stays
  // current.
  current_ = -1;
  state = done.nextState.empty() ? state : done.nextState;
  stateTime = 0;
  if (done.endEvent.empty()) return;
  auto behaviours = gameObject().behaviours();
  for (auto* b : behaviours)
    if (b->enabled && b->awoken()) b->onAnimationEvent(done.endEvent);
}

}  // namespace engine
