/*
 * Owns the game objects of one scene and drives their lives: waking, starting, per-frame handlers,
 * contacts, timed routines and removal. New trees enter through adopt, which gives each object a
 * slot and a serial, lists its parts for the passes and wakes it unless the scene is still
 * loading. Handlers may create, switch off or destroy objects at nearly any point, so the loops
 * here work on copies, indices or lists moved aside and test again after each call. Destroying
 * only marks an object; its memory goes in flushRemovals, which must run when no pass is under
 * way.
 */
#include "platform/Scene.h"

#include <algorithm>

#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/Ui.h"

namespace engine {

namespace {
// Slack for times summed from many small steps: a routine due at 0.3 still runs when the clock has
// only reached 0.29999999.
constexpr double kTimeEpsilon = 1e-7;
// The same key whichever way round the ids come, with the smaller in the high half: (7, 3) and (3,
// 7) both give 3 << 32 | 7. dispatchContacts takes the ids back out of it.
uint64_t pairKey(uint32_t a, uint32_t b) {
  if (a > b) std::swap(a, b);
  return (uint64_t(a) << 32) | b;
}
bool live(const GameObject& o) { return o.alive() && o.activeInHierarchy(); }
// Visits parents before their children and skips whole branches that are switched off or
// destroyed.
template <class F>
void forActiveSubtree(GameObject& obj, F&& f) {
  if (!live(obj)) return;
  f(obj);
  // A handler may have switched this object off: its children stay asleep.
  if (!live(obj)) return;
  // Handlers may re-parent; walk a copy of the child list.
  auto kids = obj.children();
  // A child that a handler moved elsewhere is no longer below obj, so it is passed over.
  for (auto* c : kids)
    if (c->parent() == &obj) forActiveSubtree(*c, f);
}
}  // namespace

Scene::Scene(Engine& engine, std::string name, int index, Vec2 gravity)
    : engine_(engine), name_(std::move(name)), index_(index), physics_(gravity) {}

// Routine frames go first, while the objects their locals may refer to still exist. The links to
// bodies, fixtures and the scene are then cut before the members are destroyed.
Scene::~Scene() {
  for (auto& e : routines_)
    if (e.handle) e.handle.destroy();
  for (auto& e : newRoutines_)
    if (e.handle) e.handle.destroy();
  // Bodies go with the physics world; objects must not try to remove theirs.
  for (auto& s : slots_)
    if (s) s->body_ = nullptr;
  for (auto& s : slots_)
    if (s) {
      for (auto* c : s->colliders_) c->fixture_ = nullptr;
      s->scene_ = nullptr;
    }
}

uint64_t Scene::nextTick() { return engine_.nextTick(); }

GameObject& Scene::create(const std::string& name, GameObject* parent) {
  return adopt(std::make_unique<GameObject>(name), parent);
}

// The copy becomes a root whatever the original's parent was, so the local position set here is
// also its place in the world.
GameObject& Scene::instantiate(const GameObject& original, Vec3 position) {
  auto copy = original.cloneTree();
  copy->setName(original.name() + "(Clone)");
  copy->localPos_ = position;
  return adopt(std::move(copy), nullptr);
}

// Flattens the tree into slots, links it to its parent, lists its parts and wakes it, in that
// order, so awake handlers find a complete tree.
GameObject& Scene::adopt(std::unique_ptr<GameObject> obj, GameObject* parent) {
  // Registers the tree: the scene owns every live object in a slot.
  std::vector<GameObject*> stack{obj.get()};
  std::vector<std::unique_ptr<GameObject>> owned;
  owned.push_back(std::move(obj));
  // The vector grows while it is walked, hence the index. Each object's children are appended
  // behind it, so parents come before their children in order_.
  for (size_t i = 0; i < owned.size(); ++i) {
    GameObject* o = owned[i].get();
    for (auto& ch : o->ownedChildren_) owned.push_back(std::move(ch));
    o->ownedChildren_.clear();
  }
  GameObject* root = owned.front().get();
  const size_t first = order_.size();
  rosterChanged();
  for (auto& up : owned) {
    GameObject* o = up.get();
    o->scene_ = this;
    // A fresh serial each time, because slots are reused: resolve compares it to tell the new
    // tenant from the old one.
    o->serial_ = engine_.nextSerial();
    // A clone may come from an object that has already run; its behaviours must wake and start for
    // themselves.
    for (auto* b : o->behaviours_) b->awoken_ = b->started_ = false;
    uint32_t slot;
    if (!freeSlots_.empty()) {
      slot = freeSlots_.back();
      freeSlots_.pop_back();
      slots_[slot] = std::move(up);
    } else {
      slot = uint32_t(slots_.size());
      slots_.push_back(std::move(up));
    }
    o->slot_ = slot;
    // Indexed by slot like slots_, so it has to reach this slot before the object is touched.
    if (changedAt_.size() <= slot) changedAt_.resize(slot + 1, 0);
    o->touch();
    order_.push_back(o);
  }
  if (parent) {
    root->parent_ = parent;
    parent->children_.push_back(root);
  }
  // Comes after the parent link, since uiRootAppeared would otherwise take a parented tree for a
  // UI root.
  for (size_t i = first; i < order_.size(); ++i) registerParts(*order_[i]);
  if (parent) {
    if (parent->destroyed()) {  // born under a dying parent: it goes too
      markDestroyed(*root);
      return *root;
    }
  }
  // While loading, waking is left to finishLoading, so that the first awake handler already finds
  // the whole scene.
  if (!loading_ && root->activeInHierarchy()) enterHierarchy(*root);
  return *root;
}

// Runs awake once in a behaviour's life but onEnable on every entry, and leaves start to the next
// runStarts. The body is synced last, after the handlers have had their chance to move the object.
void Scene::enterHierarchy(GameObject& root) {
  forActiveSubtree(root, [&](GameObject& o) {
    if (!o.alive()) return;
    bool needsStart = false;
    // A copy, because a handler may add a behaviour; behaviourAdded wakes that one itself.
    auto behaviours = o.behaviours_;
    for (auto* b : behaviours) {
      if (!live(o)) return;
      if (!b->awoken_) {
        b->awoken_ = true;
        b->awake();
      }
      if (!live(o)) return;
      if (b->enabled) b->onEnable();
      // Counts disabled behaviours too: runStarts keeps the object queued until they are enabled.
      needsStart |= !b->started_;
    }
    if (!live(o)) return;
    if (needsStart) queueStart(o);
    physics_.syncBody(o);
  });
}

void Scene::queueStart(GameObject& o) {
  if (std::find(pendingStart_.begin(), pendingStart_.end(), &o) == pendingStart_.end()) pendingStart_.push_back(&o);
}

void Scene::behaviourAdded(GameObject& o, BehaviourBase& b) {
  // Added to a live object: it wakes at once, as if it had been there all along.
  ObjectRef ref = o.ref();
  b.awoken_ = true;
  b.awake();
  if (!ref.get() || !o.activeInHierarchy()) return;
  if (b.enabled) b.onEnable();
  if (ref.get()) queueStart(o);
}

void Scene::registerParts(GameObject& o) {
  const auto& parts = o.components_;
  for (size_t i = 0; i < parts.size(); ++i) componentAdded(o, *parts[i], uint32_t(i));
}

// Sorts a part into the passes that need it, so that a frame walks only those lists. A behaviour
// is listed once per hook it reports; a ParticleEffect goes into both effects_ and drawables_.
// `place` is the part's index in its object.
void Scene::componentAdded(GameObject& o, Component& c, uint32_t place) {
  const uint32_t serial = o.serial_;
  if (auto* b = dynamic_cast<BehaviourBase*>(&c)) {
    const unsigned hooks = b->frameHooks();
    if (hooks & kContactHook) pairsHeardStale_ = true;  // it may join pairs already touching
    if (hooks & kFixedUpdateHook) fixedUpdates_.add(o, serial, place, *b);
    if (hooks & kUpdateHook) updates_.add(o, serial, place, *b);
    if (hooks & kLateUpdateHook) lateUpdates_.add(o, serial, place, *b);
    return;
  }
  const bool particles = dynamic_cast<ParticleEffect*>(&c) != nullptr;
  if (particles || dynamic_cast<Animator*>(&c)) effects_.add(o, serial, place, c);
  if (particles || dynamic_cast<SpriteRenderer*>(&c) || dynamic_cast<TextMesh*>(&c))
    drawables_.add(o, serial, place, c);
  if (dynamic_cast<RectTransform*>(&c)) uiRootAppeared(o);
}

void Scene::uiRootAppeared(GameObject& o) {
  // The flag keeps an object from being listed twice when this is called for it again.
  if (o.parent() || o.listedAsUiRoot_ || !o.get<RectTransform>()) return;
  o.listedAsUiRoot_ = true;
  uiRoots_.add(o, o.serial_, 0, o);
}

// The lists point straight at objects and parts, so this must run before any of those are freed.
void Scene::dropFromPasses() {
  auto gone = [](const GameObject& o) { return o.destroyed_; };
  fixedUpdates_.dropDestroyed(gone);
  updates_.dropDestroyed(gone);
  lateUpdates_.dropDestroyed(gone);
  effects_.dropDestroyed(gone);
  drawables_.dropDestroyed(gone);
  uiRoots_.dropDestroyed(gone);
}

void Scene::leaveHierarchy(GameObject& root) {
  // Called after the flag flipped: visit what was active below root.
  std::vector<GameObject*> nodes;
  // The nodes are gathered before any handler runs, so onDisable cannot disturb the walk. Branches
  // switched off on their own are skipped, as they were asleep already.
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    nodes.push_back(o);
    for (auto* c : o->children_)
      if (c->activeSelf()) stack.push_back(c);
  }
  for (auto* o : nodes) {
    killRoutinesOf(*o);
    physics_.removeBody(*o);
    for (auto* b : o->behaviours_)
      if (b->awoken_ && b->enabled) b->onDisable();
  }
}

void Scene::activationChanged(GameObject& root, bool nowActive) {
  if (loading_) return;
  if (nowActive)
    enterHierarchy(root);
  else
    leaveHierarchy(root);
}

void Scene::finishLoading() {
  // Cleared before the waking, so that objects made by an awake handler wake at once through
  // adopt; the copied list does not hold them.
  loading_ = false;
  auto roots = order_;
  for (auto* o : roots)
    if (o->alive() && !o->parent() && o->activeSelf()) enterHierarchy(*o);
}

void Scene::destroy(GameObject& obj) {
  if (!obj.alive() || obj.scene() != this) return;
  markDestroyed(obj);
}

void Scene::destroy(GameObject& obj, double delay) {
  if (!obj.alive()) return;
  if (delay <= 0) return destroy(obj);
  // Kept as a reference, not a pointer: if the object goes earlier by other means, runRoutines
  // finds nothing to destroy.
  delayed_.push_back({obj.ref(), engine_.time().time + delay});
}

void Scene::markDestroyed(GameObject& obj) {
  // Leaves queries, contacts and handlers at once; freed at frame end.
  killRoutinesOf(obj);
  physics_.removeBody(obj);
  obj.destroyed_ = true;
  rosterChanged();
  graveyard_.push_back(&obj);
  // Children marked earlier are skipped, so an object enters the graveyard once and its slot is
  // freed once.
  for (auto* c : obj.children_)
    if (!c->destroyed_) markDestroyed(*c);
}

// Walks the objects in the order they were adopted and returns the first match that is active;
// findAny also accepts those switched off.
GameObject* Scene::find(const std::string& name) const {
  for (auto* o : order_)
    if (o->name() == name && live(*o)) return o;
  return nullptr;
}

GameObject* Scene::findAny(const std::string& name) const {
  for (auto* o : order_)
    if (o->name() == name && o->alive()) return o;
  return nullptr;
}

// Gives null for a stale reference. If slot 5 was freed and given to an object with serial 900, a
// reference to slot 5 with serial 17 no longer matches. Objects marked but not yet freed read as
// gone too.
GameObject* Scene::resolve(uint32_t slot, uint32_t serial) const {
  if (slot >= slots_.size() || !slots_[slot]) return nullptr;
  GameObject* o = slots_[slot].get();
  return o->serial_ == serial && !o->destroyed_ ? o : nullptr;
}

void Scene::runStarts() {
  if (pendingStart_.empty()) return;
  // Moved aside, so objects queued by a start handler wait for the next call instead of growing
  // the list being walked.
  auto pending = std::move(pendingStart_);
  pendingStart_.clear();
  for (auto* o : pending) {
    if (!o->alive()) continue;
    if (!o->activeInHierarchy()) {
      // Switched off before its turn: it stays queued until it is active again.
      pendingStart_.push_back(o);
      continue;
    }
    bool waiting = false;
    auto behaviours = o->behaviours_;
    for (auto* b : behaviours) {
      if (!live(*o)) break;
      if (!b->awoken_ || b->started_) continue;
      if (!b->enabled) {
        waiting = true;  // starts before its first frame once enabled
        continue;
      }
      // Set before the call, so nothing that start sets off can start it a second time.
      b->started_ = true;
      b->start();
    }
    if (waiting && o->alive()) queueStart(*o);
  }
}

// Objects created during the pass join the next one; one switched off or
// removed by a handler gets no more handlers.
void Scene::runHook(PassList<BehaviourBase>& pass, void (BehaviourBase::*hook)()) {
  pass.forEach([hook](const PassList<BehaviourBase>::Entry& e) {
    if (!live(*e.object)) return;
    BehaviourBase& b = *e.item;
    // Requiring started() keeps an update from coming before its behaviour's start, for instance
    // when an earlier handler in this pass has just enabled it.
    if (b.enabled && b.awoken() && b.started()) (b.*hook)();
  });
}

// Handlers act before the step, and the new positions are written back before contacts are
// delivered, so contact handlers see objects where the step left them. Nothing is started here: a
// behaviour whose start is still queued misses this step.
void Scene::fixedStep(float dt) {
  runHook(fixedUpdates_, &BehaviourBase::fixedUpdate);
  physics_.step(dt);
  physics_.writeBackTransforms();
  dispatchContacts(true);
}

void Scene::runUpdates() {
  runStarts();
  runHook(updates_, &BehaviourBase::update);
}

void Scene::runLateUpdates() { runHook(lateUpdates_, &BehaviourBase::lateUpdate); }

// Once per run, so a walk over every object is fine here.
void Scene::runApplicationQuit() {
  const size_t n = order_.size();  // objects made by a handler here are too new to quit
  for (size_t i = 0; i < n; ++i) {
    GameObject* o = order_[i];
    if (!live(*o)) continue;
    const auto& bs = o->behaviours();
    // By index with the size read afresh, as a handler may add behaviours to the list.
    for (size_t k = 0; k < bs.size(); ++k) {
      BehaviourBase* b = bs[k];
      if (b->enabled && b->awoken() && b->started()) b->onApplicationQuit();
      if (!live(*o)) break;
    }
  }
}

// Turns the physics records into enter, stay and exit calls (phases 0, 1 and 2 of deliver), each
// made to both sides. pairs_ holds the pairs now touching, sorted by key for the binary search.
// Without afterStep, as when flushRemovals calls it, no stay is sent, because no time has passed.
void Scene::dispatchContacts(bool afterStep) {
  // Handlers never reach this list: only this function changes pairs_.
  physics_.takeRecords(records_);
  if (records_.empty() && (!afterStep || pairs_.empty())) return;
  ended_.clear();
  for (const auto& r : records_) {
    const uint64_t key = pairKey(r.a, r.b);
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key,
                               [](const Pair& p, uint64_t k) { return p.key < k; });
    const bool known = it != pairs_.end() && it->key == key;
    if (r.begin) {
      Collider* a = physics_.collider(r.a);
      Collider* b = physics_.collider(r.b);
      // A begin is dropped if a collider has gone since or the pair is already listed; the end of
      // an unlisted pair is ignored below, so exits match enters.
      if (!a || !b || known) continue;
      bool trigger = a->isTrigger() || b->isTrigger();
      // The trigger flag is stored with the pair, so its stays and exit are of the same kind as
      // its enter even if a collider changes meanwhile.
      pairs_.insert(it, {key, trigger, handlesContacts(r.a) || handlesContacts(r.b)});
      deliver(r.a, r.b, trigger, 0);
      deliver(r.b, r.a, trigger, 0);
    } else if (known) {
      // Held back until after the stays. A pair that begins and ends within one batch gets an
      // enter and an exit but no stay.
      ended_.push_back(*it);
      pairs_.erase(it);
    }
  }
  // Stay every step while touching (asleep or not), then the exits, so a
  // flag kept by "stay" is cleared by an exit in the same step.
  if (afterStep && pairsHeardStale_) {
    pairsHeardStale_ = false;
    for (Pair& p : pairs_) p.heard = handlesContacts(uint32_t(p.key >> 32)) || handlesContacts(uint32_t(p.key));
  }
  if (afterStep)
    for (size_t i = 0; i < pairs_.size(); ++i) {
      const Pair p = pairs_[i];
      uint32_t a = uint32_t(p.key >> 32), b = uint32_t(p.key);
      // Most touching pairs in a crowd are creatures and ground with no
      // handler on either side: they cost nothing more than this test.
      if (!p.heard) continue;
      deliver(a, b, p.trigger, 1);
      deliver(b, a, p.trigger, 1);
    }
  for (const Pair& p : ended_) {
    uint32_t a = uint32_t(p.key >> 32), b = uint32_t(p.key);
    deliver(a, b, p.trigger, 2);
    deliver(b, a, p.trigger, 2);
  }
}

bool Scene::handlesContacts(uint32_t colliderId) const {
  const Collider* c = physics_.collider(colliderId);
  return c && c->gameObject().handlesContacts();
}

// Calls one side's handlers about the other. The ids are looked up anew each time, because a
// handler called just before may have removed either collider.
void Scene::deliver(uint32_t selfId, uint32_t otherId, bool trigger, int phase) {
  Collider* self = physics_.collider(selfId);
  Collider* other = physics_.collider(otherId);
  if (!self || !other) return;
  GameObject& so = self->gameObject();
  if (!so.handlesContacts() || !live(so)) return;
  // An exit is still delivered when the other side is destroyed or switched off, as that is often
  // what ended the contact.
  if (phase != 2 && !live(other->gameObject())) return;
  // By index: a handler may add a behaviour (which waits for the next event).
  const auto& behaviours = so.behaviours_;
  const size_t n = behaviours.size();
  for (size_t k = 0; k < n; ++k) {
    BehaviourBase* b = behaviours[k];
    if (!b->enabled || !b->awoken_) continue;
    if (trigger) {
      if (phase == 0) b->onTriggerEnter(*other);
      else if (phase == 1) b->onTriggerStay(*other);
      else b->onTriggerExit(*other);
    } else {
      if (phase == 0) b->onCollisionEnter(*other);
      else if (phase == 1) b->onCollisionStay(*other);
      else b->onCollisionExit(*other);
    }
    if (!live(so)) return;
  }
}

// Takes the coroutine frame over from the Routine and runs it up to its first wait. One that
// finishes without waiting is never listed, and one started on an object that is not live is
// destroyed without running.
void Scene::startRoutine(BehaviourBase& owner, Routine routine) {
  Routine::Handle h = routine.release();
  if (!h) return;
  GameObject& obj = owner.gameObject();
  if (!live(obj)) {
    h.destroy();
    return;
  }
  RoutineEntry e{h, &owner, obj.ref(), 0, 0, frame_};
  if (!resumeRoutine(e, engine_.time().time)) return;
  // Numbered once it waits, so the list stays in numbering order even when
  // a routine starts another before its own first wait.
  e.seq = ++routineSeq_;
  newRoutines_.push_back(e);
}

// Runs the routine to its next wait and returns false once it has ended and its frame is
// destroyed. The caller must not use the handle after that.
bool Scene::resumeRoutine(RoutineEntry& e, double now) {
  running_.push_back({e.handle, false});
  e.handle.resume();
  // Resumed routines can start others, so running_ is a stack. The nested ones have popped their
  // entries by now, and the last entry is this one's again.
  bool cancelled = running_.back().cancelled;
  running_.pop_back();
  if (cancelled || e.handle.done()) {
    e.handle.destroy();
    e.handle = {};
    return false;
  }
  // Counted from now, not from the old due time: resumed at 10.02 with a wait of 0.3, it is next
  // due at 10.32.
  e.due = now + e.handle.promise().waitSeconds;
  e.frame = frame_;
  return true;
}

// Destroying a coroutine that is not suspended is undefined behaviour, so it is only flagged here;
// resumeRoutine destroys it when control comes back.
bool Scene::cancelIfRunning(Routine::Handle h) {
  // A running frame is still on the stack: it ends at its next wait.
  for (auto& r : running_)
    if (r.handle == h) {
      r.cancelled = true;
      return true;
    }
  return false;
}

void Scene::runRoutines(double now) {
  // Appending keeps routines_ sorted by seq, which the binary search below relies on.
  for (auto& e : newRoutines_) routines_.push_back(e);
  newRoutines_.clear();
  due_.clear();
  // The frame test makes wait(0) last until the next frame instead of resuming again in this one.
  for (auto& e : routines_)
    if (e.handle && e.frame < frame_ && e.due <= now + kTimeEpsilon) due_.push_back({e.due, e.seq});
  // Earliest due first; routines due at the same time run in numbering order.
  std::sort(due_.begin(), due_.end());
  for (auto& [when, seq] : due_) {
    auto it = std::lower_bound(routines_.begin(), routines_.end(), seq,
                               [](const RoutineEntry& e, uint64_t s) { return e.seq < s; });
    // A routine resumed earlier in this loop may have stopped this one, which leaves an entry with
    // an empty handle.
    if (it == routines_.end() || it->seq != seq || !it->handle) continue;
    GameObject* o = it->object.get();
    // A routine does not pause with its object: if that is gone or switched off when the wait
    // ends, the routine ends too.
    if (!o || !o->activeInHierarchy()) {
      it->handle.destroy();
      it->handle = {};
      continue;
    }
    // The reference stays valid during the call, since routines started meanwhile go to
    // newRoutines_ and stopped ones are only emptied.
    resumeRoutine(*it, now);
  }
  // Delayed removals that are due.
  if (!delayed_.empty()) {
    // Those not yet due are put back into the emptied list.
    auto pending = std::move(delayed_);
    delayed_.clear();
    for (auto& d : pending) {
      if (d.due <= now + kTimeEpsilon) {
        if (GameObject* o = d.object.get()) destroy(*o);
      } else {
        delayed_.push_back(d);
      }
    }
  }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const RoutineEntry& e) { return !e.handle; }),
                  routines_.end());
}

void Scene::killRoutinesOf(const GameObject& obj) {
  auto kill = [&](std::vector<RoutineEntry>& list) {
    for (auto& e : list) {
      if (!e.handle || &e.owner->gameObject() != &obj) continue;
      if (cancelIfRunning(e.handle)) continue;
      e.handle.destroy();
      e.handle = {};
    }
  };
  // Entries here are emptied but not erased, because runRoutines may be in the middle of this
  // list; it sweeps them out at its end.
  kill(routines_);
  kill(newRoutines_);
  newRoutines_.erase(std::remove_if(newRoutines_.begin(), newRoutines_.end(), [](const RoutineEntry& e) { return !e.handle; }),
                     newRoutines_.end());
}

// Ends the routines of one behaviour; others on the same object go on. Emptied entries in
// newRoutines_ are left for runRoutines to sweep out. A routine that stops itself this way still
// runs on to its next wait.
void Scene::stopRoutines(const BehaviourBase& owner) {
  auto stop = [&](std::vector<RoutineEntry>& list) {
    for (auto& e : list) {
      if (!e.handle || e.owner != &owner) continue;
      if (cancelIfRunning(e.handle)) continue;
      e.handle.destroy();
      e.handle = {};
    }
  };
  stop(routines_);
  stop(newRoutines_);
}

// Frees what was marked destroyed, in a fixed order: last exits, onDestroy, removal from the
// lists, then the memory. Handlers thus still find whole objects, and no list is left pointing at
// a freed one.
void Scene::flushRemovals() {
  // Exits caused by removals since the last step reach the survivors before
  // any memory goes.
  dispatchContacts(false);
  if (graveyard_.empty()) return;
  // Moved aside, so whatever an onDestroy handler destroys lands in a new graveyard and is freed
  // by the next call.
  auto dead = std::move(graveyard_);
  graveyard_.clear();
  for (auto* o : dead) {
    auto behaviours = o->behaviours_;
    for (auto* b : behaviours)
      if (b->awoken_) b->onDestroy();
  }
  // A parent marked later (say, by a child's onDestroy) outlives this pass,
  // so only a parent freed in this same pass may keep its list.
  dropFromPasses();
  // Flagged in a loop of its own, so that the parent test below does not depend on the order of
  // the dead.
  for (auto* o : dead) o->freeing_ = true;
  for (auto* o : dead) {
    physics_.forget(*o);
    if (o->parent_ && !o->parent_->freeing_) o->detachFromParent();
  }
  auto isDead = [](GameObject* o) { return o->destroyed_; };
  // Goes by the destroyed mark, so objects marked during this call's onDestroy leave the list now,
  // though their memory goes later.
  order_.erase(std::remove_if(order_.begin(), order_.end(), isDead), order_.end());
  rosterChanged();
  pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), isDead), pendingStart_.end());
  for (auto* o : dead) {
    uint32_t slot = o->slot_;
    o->scene_ = nullptr;
    o->children_.clear();
    o->parent_ = nullptr;
    slots_[slot].reset();
    // adopt takes slots from the back, so the one freed last is reused first.
    freeSlots_.push_back(slot);
  }
}

}  // namespace engine

namespace engine {

// On a destroyed object the routine never runs; its frame is freed when the parameter goes out of
// scope.
void BehaviourBase::startRoutine(Routine routine) {
  GameObject& o = gameObject();
  if (o.alive()) o.scene()->startRoutine(*this, std::move(routine));
}

void BehaviourBase::stopAllRoutines() {
  GameObject& o = gameObject();
  if (o.alive()) o.scene()->stopRoutines(*this);
}

}  // namespace engine
