#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/Input.h"

namespace engine {

class Store;

// What a key or pad button does: push the stick one way, or press one of
// the virtual buttons.
enum class Action {
  MoveLeft,
  MoveRight,
  MoveUp,
  MoveDown,
  Jump,
  Attack,
  Eat,
  Throw,
  Inventory,
  Pause,
  Slot1,
  Slot2,
  Slot3,
  Slot4,
  Slot5,
  Slot6,
  Slot7,
  Count
};
inline constexpr int kActionCount = int(Action::Count);

struct ActionInfo {
  const char* id;        // in store keys: "key" + id, "key" + id + "2", "pad" + id
  const char* label;     // shown to the player
  Vec2 push;             // the stick's push for a move, else zero
  VirtualButton button;  // the button it presses, Count for a move
};
const ActionInfo& actionInfo(Action a);

// Which keys (two each) and which pad button (one) do each action. The
// defaults are the game's documented controls; the player may change any
// of them in the settings, and they are stored under keys of our own.
class InputBindings {
 public:
  static constexpr int kKeysPerAction = 2;

  static InputBindings defaults();
  // A stored binding that is missing keeps its default; "" means none.
  static InputBindings load(const Store& store);
  void save(Store& store) const;
  // The store keys of every binding, set or not.
  static std::vector<std::string> storeKeys();

  const std::string& key(Action a, int slot) const { return keys_[size_t(a)][size_t(slot)]; }
  const std::string& pad(Action a) const { return pads_[size_t(a)]; }
  // Binds `control` to `a` (a key into `slot`), taking it away from any
  // other action or slot that had it, so one press never does two things.
  void bind(Action a, int slot, const Control& control);
  void clear(Action a, int slot);  // slot: a key slot, or kKeysPerAction for the pad
  // The action a control does, if any.
  std::optional<Action> actionOf(const Control& control) const;
  // Changes with every edit, so a backend knows when to re-read.
  unsigned version() const { return version_; }

 private:
  std::array<std::array<std::string, kKeysPerAction>, kActionCount> keys_;
  std::array<std::string, kActionCount> pads_;
  unsigned version_ = 0;
};

// How a control reads on screen: "Esc", "Space", "Pad A", "—" for none.
std::string controlLabel(const Control& control);

}  // namespace engine
