#pragma once
#include <array>
#include <optional>
#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"

namespace engine {
class GameObject;
}

namespace game {

class display;

// A chest block: 14 slots of its own, in three parallel arrays like the
// player's. Contents live only as long as the chest; they are never saved.
class chest : public engine::Behaviour<chest> {
 public:
  static constexpr int kSlots = 14;
  std::array<engine::ObjectRef, kSlots> buttons{};  // the chest screen's slot buttons
  std::array<std::optional<std::string>, kSlots> itemName{};
  std::array<int, kSlots> itemValue{};
  std::array<int, kSlots> itemIndex{};

  // The creation rule: the first chest of levels 11, 14 and 18 comes filled.
  void awake() override;
  // 14 fresh empty slots.
  void resetItems();
  // Shows the 14 slots on the chest screen's buttons.
  void LoadItems();
  // The chest is being broken: its contents drop as pick-ups (dropStack).
  void OnDestroyDropItems();
};

// Where a broken thing's drops appear: just below its centre.
inline constexpr float kDropOffsetY = 0.3f;
// Drops `count` items of item `index` at `at`: one pick-up per item for a
// small stack, a bounded few pick-ups carrying the count for a big one.
void dropStack(display& d, int index, int count, engine::Vec3 at);
// The one push every drop of a breaking gets: up, and a random bit sideways.
void pushDrop(engine::GameObject& drop);

}  // namespace game
