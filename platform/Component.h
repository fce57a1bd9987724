#pragma once
#include <memory>
#include <string>
#include <type_traits>

#include "platform/Routine.h"

namespace engine {

class GameObject;
class Engine;
class Collider;

// Anything attached to an object. Components are copied with their object
// when a template is instantiated, so each kind says how it copies itself.
class Component {
 public:
  virtual ~Component() = default;
  virtual std::unique_ptr<Component> clone() const = 0;
  // Its concrete kind, as one address per kind (see Copyable::kindTag).
  virtual const void* kind() const = 0;

  GameObject& gameObject() const { return *owner_; }
  bool attached() const { return owner_ != nullptr; }
  Engine& engine() const;

  bool enabled = true;

 protected:
  Component() = default;
  Component(const Component&) = default;
  Component& operator=(const Component&) = default;

 private:
  friend class GameObject;
  GameObject* owner_ = nullptr;
};

// Copying helper: `class Foo : public Copyable<Foo, Component>`. Every
// concrete kind of component is one, and none is derived from again.
template <class Derived, class Base = Component>
class Copyable : public Base {
 public:
  std::unique_ptr<Component> clone() const override {
    auto copy = std::make_unique<Derived>(static_cast<const Derived&>(*this));
    return copy;
  }
  // One address per kind: looking a component up by its kind compares these
  // before asking RTTI, which compares type names and is slow at it.
  static const void* kindTag() {
    static const char tag = 0;
    return &tag;
  }
  const void* kind() const override { return kindTag(); }
};

// The per-frame hooks a behaviour may override. The frame passes visit only
// the behaviours that override each one.
enum FrameHook : unsigned {
  kFixedUpdateHook = 1,
  kUpdateHook = 2,
  kLateUpdateHook = 4,
  kContactHook = 8,  // any of the trigger and collision handlers
  kEveryFrameHook = kFixedUpdateHook | kUpdateHook | kLateUpdateHook | kContactHook,
};

// A game behaviour. It overrides only the hooks it needs; the frame loop
// calls them in the order written down in Engine::frame().
class BehaviourBase : public Component {
 public:
  // Which of the frame hooks this kind overrides (Behaviour<> works it out).
  virtual unsigned frameHooks() const { return kEveryFrameHook; }

  virtual void awake() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void fixedUpdate() {}
  virtual void lateUpdate() {}
  virtual void onDestroy() {}

  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerStay(Collider&) {}
  virtual void onTriggerExit(Collider&) {}
  virtual void onCollisionEnter(Collider&) {}
  virtual void onCollisionStay(Collider&) {}
  virtual void onCollisionExit(Collider&) {}

  // Pointer events on the UI element this behaviour sits on.
  virtual void onPointerDown() {}
  virtual void onPointerUp() {}
  virtual void onPointerEnter() {}
  virtual void onPointerExit() {}
  virtual void onClick() {}

  // Raised by the object's animator (for example at the end of a swing).
  virtual void onAnimationEvent(const std::string&) {}

  // The process is about to end (window closed, stop signal, end of a run,
  // quit): the last moment to keep anything.
  virtual void onApplicationQuit() {}

  // Runs the routine up to its first wait now; it then belongs to this
  // behaviour's object and ends when that object is destroyed or deactivated.
  void startRoutine(Routine routine);
  // Ends every routine this behaviour started.
  void stopAllRoutines();

  bool awoken() const { return awoken_; }
  bool started() const { return started_; }

 private:
  friend class Scene;
  friend class GameObject;
  bool awoken_ = false;
  bool started_ = false;
};

// A hook not overridden anywhere below BehaviourBase still names BehaviourBase's own.
template <class Derived>
constexpr unsigned overriddenFrameHooks() {
  using Hook = void (BehaviourBase::*)();
  using ContactHandler = void (BehaviourBase::*)(Collider&);
  unsigned hooks = 0;
  if constexpr (!std::is_same_v<decltype(&Derived::fixedUpdate), Hook>) hooks |= kFixedUpdateHook;
  if constexpr (!std::is_same_v<decltype(&Derived::update), Hook>) hooks |= kUpdateHook;
  if constexpr (!std::is_same_v<decltype(&Derived::lateUpdate), Hook>) hooks |= kLateUpdateHook;
  if constexpr (!std::is_same_v<decltype(&Derived::onTriggerEnter), ContactHandler> ||
                !std::is_same_v<decltype(&Derived::onTriggerStay), ContactHandler> ||
                !std::is_same_v<decltype(&Derived::onTriggerExit), ContactHandler> ||
                !std::is_same_v<decltype(&Derived::onCollisionEnter), ContactHandler> ||
                !std::is_same_v<decltype(&Derived::onCollisionStay), ContactHandler> ||
                !std::is_same_v<decltype(&Derived::onCollisionExit), ContactHandler>)
    hooks |= kContactHook;
  return hooks;
}

template <class Derived>
class Behaviour : public Copyable<Derived, BehaviourBase> {
 public:
  unsigned frameHooks() const override { return overriddenFrameHooks<Derived>(); }
};

}  // namespace engine
