#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"

class b2Body;

namespace engine {

class Scene;
class Collider;
class Rigidbody;
class RectTransform;
class Image;
class Text;

// A named object in a scene (or a template, which is never live).
// Position and scale are local to the parent; world values compose
// translation and scale (there is no rotation in this game).
class GameObject {
 public:
  explicit GameObject(std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string n);
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }

  ObjectRef ref() const { return ObjectRef(this); }
  Scene* scene() const { return scene_; }
  bool isTemplate() const { return scene_ == nullptr; }
  bool destroyed() const { return destroyed_; }
  bool alive() const { return scene_ && !destroyed_; }

  // Hierarchy.
  GameObject* parent() const { return parent_; }
  size_t childCount() const { return children_.size(); }
  GameObject* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  const std::vector<GameObject*>& children() const { return children_; }
  // Re-parents keeping the world position (nullptr: top level).
  void setParent(GameObject* parent);
  GameObject* findChild(const std::string& name) const;
  // Builds a child inside a template (templates own their children).
  GameObject& addTemplateChild(const std::string& name);

  // Activation.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void setActive(bool active);

  // Transform.
  Vec3 localPosition() const { return localPos_; }
  void setLocalPosition(Vec3 p);
  Vec3 position() const;
  void setPosition(Vec3 p);
  Vec2 localScale() const { return localScale_; }
  void setLocalScale(Vec2 s);
  Vec2 lossyScale() const;

  // Components.
  template <class T, class... Args>
  T& add(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  template <class T>
  T* get() const {
    // The kinds asked for every step are kept at hand.
    if constexpr (std::is_same_v<T, Rigidbody>) {
      return rigidbody_;
    } else if constexpr (std::is_same_v<T, RectTransform>) {
      return rect_;
    } else if constexpr (std::is_same_v<T, Image>) {
      return image_;
    } else if constexpr (std::is_same_v<T, Text>) {
      return text_;
    } else {
      // A component of exactly this kind first, then one derived from it.
      if constexpr (requires { T::kindTag(); }) {
        for (auto& c : components_)
          if (c->kind() == T::kindTag()) return static_cast<T*>(c.get());
      }
      for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
      return nullptr;
    }
  }
  template <class T>
  std::vector<T*> getAll() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // This object's and all descendants' components of type T, pre-order.
  template <class T>
  std::vector<T*> getInChildren() const {
    std::vector<T*> out;
    collectInChildren(out);
    return out;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  const std::vector<BehaviourBase*>& behaviours() const { return behaviours_; }
  const std::vector<Collider*>& colliders() const { return colliders_; }
  // Some behaviour here handles contacts (the others' contacts skip it).
  bool handlesContacts() const { return hooks_ & kContactHook; }

  // Deep copy of this object's own description (components and children),
  // for instantiate(); the copy is not yet part of any scene.
  std::unique_ptr<GameObject> cloneTree() const;

  uint32_t serial() const { return serial_; }
  uint32_t slot() const { return slot_; }
  // When the object last changed its name, parent, activation, transform,
  // components or colliders: a tick of the engine's clock, which only goes
  // forward. Whoever copies what an object is and where compares this
  // instead of all of it. Where it is also depends on its parents: the
  // latest tick up the chain tells.
  uint64_t changedAt() const;

 private:
  friend class Scene;
  friend class PhysicsWorld;
  friend class Rigidbody;
  friend class Collider;
  void attach(std::unique_ptr<Component> c);
  template <class T>
  void collectInChildren(std::vector<T*>& out) const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto* ch : children_) ch->collectInChildren(out);
  }
  void transformChanged(bool scaleChanged);
  void touch();
  void detachFromParent();

  // What every pass and every look at the scene reads, together at the front.
  Scene* scene_ = nullptr;
  GameObject* parent_ = nullptr;
  uint32_t serial_ = 0;
  uint32_t slot_ = 0;
  bool activeSelf_ = true;
  bool destroyed_ = false;
  bool freeing_ = false;  // in the removal pass that frees it
  bool listedAsUiRoot_ = false;
  unsigned hooks_ = 0;  // the frame hooks its behaviours override, together
  Vec3 localPos_{};
  Vec2 localScale_{1, 1};
  Rigidbody* rigidbody_ = nullptr;
  RectTransform* rect_ = nullptr;
  Image* image_ = nullptr;  // UI hit tests ask for these every frame
  Text* text_ = nullptr;
  std::vector<GameObject*> children_;
  std::string name_;
  std::string tag_ = "Untagged";
  std::vector<std::unique_ptr<GameObject>> ownedChildren_;  // templates own their children
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<BehaviourBase*> behaviours_;
  std::vector<Collider*> colliders_;
  b2Body* body_ = nullptr;
};

}  // namespace engine
