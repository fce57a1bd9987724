#pragma once
#include <cstdint>

namespace engine {

class GameObject;

// A generation-checked reference to a live object. Objects die in explosions
// and kill zones at any step, so anything kept across frames holds one of
// these and asks get() each time; a removed object reads as nullptr.
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(const GameObject* obj);  // NOLINT: converting on purpose
  GameObject* get() const;
  explicit operator bool() const { return get() != nullptr; }
  GameObject* operator->() const { return get(); }
  bool operator==(const ObjectRef&) const = default;
  uint32_t slot() const { return slot_; }
  uint32_t serial() const { return serial_; }

 private:
  uint32_t slot_ = 0;
  uint32_t serial_ = 0;  // 0 never names an object
};

}  // namespace engine
