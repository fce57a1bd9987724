#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"

namespace game {

// A pick-up that stands for more than one item: a big stack dropped from a
// broken chest lies in the world as a few bodies, each carrying part of
// the count, rather than one body per item. A pick-up without one is one item.
class ItemStack : public engine::Copyable<ItemStack> {
 public:
  int count = 1;
};

// How many of its items a pick-up gives: its stack's count, else one.
inline int pickUpCount(const engine::GameObject& pickUp) {
  const auto* stack = pickUp.get<ItemStack>();
  return stack ? stack->count : 1;
}

}  // namespace game
