#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/PassList.h"
#include "platform/Physics.h"
#include "platform/Routine.h"

namespace engine {

class Engine;

// One loaded scene: its live objects, its physics world, its routines.
// Loading another scene discards all of it.
class Scene {
 public:
  Scene(Engine& engine, std::string name, int index, Vec2 gravity);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Engine& engine() const { return engine_; }
  const std::string& name() const { return name_; }
  int index() const { return index_; }

  // A new empty live object (active).
  GameObject& create(const std::string& name, GameObject* parent = nullptr);
  // A live copy of `original` (a template or a live object) at a world
  // position, at the top level, named "<name>(Clone)". Its creation
  // handlers have run when this returns.
  GameObject& instantiate(const GameObject& original, Vec3 position);
  // Marks the object and its children at once; freed at the end of the frame.
  void destroy(GameObject& obj);
  // The same after `delay` seconds of scaled time.
  void destroy(GameObject& obj, double delay);

  // First live object active in hierarchy with this name, in creation order.
  GameObject* find(const std::string& name) const;
  // First live object with this name, active or not.
  GameObject* findAny(const std::string& name) const;
  GameObject* resolve(uint32_t slot, uint32_t serial) const;
  // Live objects in creation order (may include destroyed ones until the
  // end of the frame; check alive()).
  const std::vector<GameObject*>& objects() const { return order_; }
  uint64_t nextTick();
  // GameObject::changedAt() of the object in a slot, read from one table
  // (a look over many objects reads no more of each than this).
  uint64_t changedAtOf(uint32_t slot) const { return slot < changedAt_.size() ? changedAt_[slot] : 0; }
  void changed(uint32_t slot) { changedAt_[slot] = nextTick(); }
  // When an object last joined the list, left it (was destroyed), was
  // renamed or moved to another parent: the list holds the same objects
  // under the same names and parents in the same places for as long as
  // this stays.
  uint64_t rosterChangedAt() const { return rosterChangedAt_; }
  void rosterChanged() { rosterChangedAt_ = nextTick(); }

  GameObject* mainCamera() const { return mainCamera_.get(); }
  void setMainCamera(GameObject& cam) { mainCamera_ = cam.ref(); }
  PhysicsWorld& physics() { return physics_; }

  // While loading, creation handlers wait until finishLoading().
  void beginLoading() { loading_ = true; }
  void finishLoading();
  bool loading() const { return loading_; }

  // Frame-loop passes (called by Engine::frame in this order).
  void beginFrame() { ++frame_; }
  void runStarts();
  void fixedStep(float dt);
  void runUpdates();
  void runRoutines(double now);
  void runLateUpdates();
  void flushRemovals();
  void runApplicationQuit();

  // Routines.
  void startRoutine(BehaviourBase& owner, Routine routine);
  void stopRoutines(const BehaviourBase& owner);
  size_t routineCount() const { return routines_.size() + newRoutines_.size(); }

  // Activation bookkeeping, called by GameObject::setActive.
  void activationChanged(GameObject& root, bool nowActive);
  // A behaviour attached to a live, active object.
  void behaviourAdded(GameObject& obj, BehaviourBase& b);
  // A component joined a live object (its `place` among the object's components).
  void componentAdded(GameObject& obj, Component& c, uint32_t place);

  // What the passes outside the scene walk: animators and particle effects,
  // world pictures (sprites, texts, particles), and the UI objects that
  // stand at the top level (or once did: check parent()), whose trees hold the rest.
  PassList<Component>& effects() { return effects_; }
  PassList<Component>& drawables() { return drawables_; }
  PassList<GameObject>& uiRoots() { return uiRoots_; }
  // A UI object now stands at the top level (called by GameObject::setParent).
  void uiRootAppeared(GameObject& obj);

 private:
  struct RoutineEntry {
    Routine::Handle handle;
    BehaviourBase* owner;
    ObjectRef object;
    double due;
    uint64_t seq;
    uint64_t frame;  // the frame it last suspended in: a wait lasts at least one frame
  };
  // A routine being resumed; routines may start routines, so these nest.
  struct Running {
    Routine::Handle handle;
    bool cancelled;
  };
  struct DelayedDestroy {
    ObjectRef object;
    double due;
  };
  // A touching collider pair, kept sorted by key so stays go out in one
  // fixed order.
  struct Pair {
    uint64_t key;
    bool trigger;
    bool heard;  // either side has a contact handler: stays are delivered
  };

  GameObject& adopt(std::unique_ptr<GameObject> obj, GameObject* parent);
  void enterHierarchy(GameObject& obj);  // awake/onEnable/body for an active subtree
  void leaveHierarchy(GameObject& obj);  // onDisable/routines/body
  void markDestroyed(GameObject& obj);
  void queueStart(GameObject& obj);
  void registerParts(GameObject& obj);
  void runHook(PassList<BehaviourBase>& pass, void (BehaviourBase::*hook)());
  void dropFromPasses();
  // Stays are only for the step just taken; removals outside a step only end pairs.
  void dispatchContacts(bool afterStep);
  void deliver(uint32_t self, uint32_t other, bool trigger, int phase);
  bool handlesContacts(uint32_t colliderId) const;
  bool resumeRoutine(RoutineEntry& e, double now);
  void killRoutinesOf(const GameObject& obj);
  bool cancelIfRunning(Routine::Handle h);

  Engine& engine_;
  std::string name_;
  int index_;
  std::vector<std::unique_ptr<GameObject>> slots_;
  std::vector<uint32_t> freeSlots_;
  std::vector<GameObject*> order_;
  std::vector<GameObject*> pendingStart_;
  std::vector<GameObject*> graveyard_;
  ObjectRef mainCamera_;
  PhysicsWorld physics_;
  std::vector<RoutineEntry> routines_;
  std::vector<RoutineEntry> newRoutines_;
  std::vector<DelayedDestroy> delayed_;
  std::vector<Pair> pairs_;
  bool pairsHeardStale_ = false;  // a contact handler joined since `heard` was worked out
  // The behaviours that override each frame hook, and the other passes.
  PassList<BehaviourBase> fixedUpdates_, updates_, lateUpdates_;
  PassList<Component> effects_, drawables_;
  PassList<GameObject> uiRoots_;
  // Scratch lists reused every step, so a frame allocates nothing.
  std::vector<ContactRecord> records_;
  std::vector<Pair> ended_;
  std::vector<std::pair<double, uint64_t>> due_;
  uint64_t routineSeq_ = 0;
  std::vector<Running> running_;
  uint64_t frame_ = 0;
  uint64_t rosterChangedAt_ = 0;
  std::vector<uint64_t> changedAt_;  // by slot
  bool loading_ = false;
};

}  // namespace engine
