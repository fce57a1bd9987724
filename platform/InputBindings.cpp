/*
 * Ties key and pad button names to actions through two tables indexed by Action: what an action
 * does, and what is bound to it at first. load() lays stored strings over defaults(), and save()
 * writes them back under the same store keys. bind() and clear() change only memory and raise
 * version_, so the caller has to save. An empty name means that nothing is bound.
 */
#include "platform/InputBindings.h"

#include <cctype>

#include "platform/Store.h"

namespace engine {

namespace {

using VB = VirtualButton;

// Rows must follow the order of Action, because actionInfo() indexes by its value; the assert
// below checks only the count. Moves carry a push and VB::Count, the rest a button and no push.
constexpr ActionInfo kActions[] = {
    {"MoveLeft", "Run left", {-1, 0}, VB::Count},
    {"MoveRight", "Run right", {1, 0}, VB::Count},
    {"MoveUp", "Climb", {0, 1}, VB::Count},
    {"MoveDown", "Down", {0, -1}, VB::Count},
    {"Jump", "Jump", {}, VB::Jump},
    {"Attack", "Attack", {}, VB::Attack},
    {"Eat", "Eat", {}, VB::Eat},
    {"Throw", "Throw an egg", {}, VB::Throw},
    {"Inventory", "Inventory", {}, VB::Inventory},
    {"Pause", "Pause", {}, VB::Pause},
    {"Slot1", "Slot 1", {}, VB::Slot1},
    {"Slot2", "Slot 2", {}, VB::Slot2},
    {"Slot3", "Slot 3", {}, VB::Slot3},
    {"Slot4", "Slot 4", {}, VB::Slot4},
    {"Slot5", "Slot 5", {}, VB::Slot5},
    {"Slot6", "Slot 6", {}, VB::Slot6},
    {"Slot7", "Slot 7", {}, VB::Slot7},
};
static_assert(std::size(kActions) == size_t(kActionCount));

struct Default {
  const char* key1;
  const char* key2;
  const char* pad;
};
// Also in Action order, two actions to a line: the fifth entry, Space and pad a, is Jump.
constexpr Default kDefaults[] = {
    {"A", "Left", "dpleft"}, {"D", "Right", "dpright"},
    {"W", "Up", "dpup"},     {"S", "Down", "dpdown"},
    {"Space", "", "a"},      {"J", "", "x"},
    {"F", "", "b"},          {"Q", "", "leftshoulder"},
    {"E", "", "y"},          {"Escape", "", "start"},
    {"1", "", ""},           {"2", "", ""},
    {"3", "", ""},           {"4", "", ""},
    {"5", "", ""},           {"6", "", ""},
    {"7", "", ""},
};
static_assert(std::size(kDefaults) == size_t(kActionCount));

// Slot 0 of Jump gives "keyJump" and slot 1 "keyJump2". Changing an id would leave bindings
// already stored under the old name unread.
std::string keyName(Action a, int slot) {
  return std::string("key") + actionInfo(a).id + (slot == 0 ? "" : std::to_string(slot + 1));
}
std::string padName(Action a) { return std::string("pad") + actionInfo(a).id; }

constexpr std::pair<const char*, const char*> kKeyLabels[] = {{"Escape", "Esc"}, {"Return", "Enter"}};
constexpr std::pair<const char*, const char*> kPadLabels[] = {
    {"a", "Pad A"},
    {"b", "Pad B"},
    {"x", "Pad X"},
    {"y", "Pad Y"},
    {"start", "Pad Start"},
    {"back", "Pad Back"},
    {"guide", "Pad Guide"},
    {"leftshoulder", "Pad LB"},
    {"rightshoulder", "Pad RB"},
    {"leftstick", "Pad L3"},
    {"rightstick", "Pad R3"},
    {"dpleft", "D-pad left"},
    {"dpright", "D-pad right"},
    {"dpup", "D-pad up"},
    {"dpdown", "D-pad down"},
};

// Returns null for a name not in the table, so the caller can fall back to the name itself.
template <class Table>
const char* lookUp(const Table& table, const std::string& name) {
  for (auto [from, to] : table)
    if (name == from) return to;
  return nullptr;
}

}  // namespace

const ActionInfo& actionInfo(Action a) { return kActions[size_t(a)]; }

InputBindings InputBindings::defaults() {
  InputBindings b;
  for (int a = 0; a < kActionCount; ++a) {
    b.keys_[size_t(a)] = {kDefaults[a].key1, kDefaults[a].key2};
    b.pads_[size_t(a)] = kDefaults[a].pad;
  }
  return b;
}

InputBindings InputBindings::load(const Store& store) {
  InputBindings b = defaults();
  for (int i = 0; i < kActionCount; ++i) {
    const Action a = Action(i);
    // The default already in b is passed as the fallback, so a missing entry leaves it as it was.
    for (int slot = 0; slot < kKeysPerAction; ++slot)
      b.keys_[size_t(i)][size_t(slot)] = store.getString(keyName(a, slot), b.keys_[size_t(i)][size_t(slot)]);
    b.pads_[size_t(i)] = store.getString(padName(a), b.pads_[size_t(i)]);
  }
  return b;
}

void InputBindings::save(Store& store) const {
  for (int i = 0; i < kActionCount; ++i) {
    const Action a = Action(i);
    for (int slot = 0; slot < kKeysPerAction; ++slot) store.setString(keyName(a, slot), keys_[size_t(i)][size_t(slot)]);
    store.setString(padName(a), pads_[size_t(i)]);
  }
}

std::vector<std::string> InputBindings::storeKeys() {
  std::vector<std::string> out;
  for (int i = 0; i < kActionCount; ++i) {
    for (int slot = 0; slot < kKeysPerAction; ++slot) out.push_back(keyName(Action(i), slot));
    out.push_back(padName(Action(i)));
  }
  return out;
}

void InputBindings::bind(Action a, int slot, const Control& control) {
  // A pad control ignores the slot when stored, yet the slot must still be in range or nothing is
  // bound.
  if (control.name.empty() || slot < 0 || slot >= kKeysPerAction) return;
  // Clearing comes before storing, or binding a control to the place it already holds would wipe
  // it. Binding Space to Attack's slot 0 takes it from Jump and replaces J, leaving Jump with no
  // key by default.
  for (auto& keys : keys_)
    for (auto& k : keys)
      if (!control.pad && k == control.name) k.clear();
  for (auto& p : pads_)
    if (control.pad && p == control.name) p.clear();
  if (control.pad)
    pads_[size_t(a)] = control.name;
  else
    keys_[size_t(a)][size_t(slot)] = control.name;
  ++version_;
}

void InputBindings::clear(Action a, int slot) {
  if (slot == kKeysPerAction)
    pads_[size_t(a)].clear();
  else if (slot >= 0 && slot < kKeysPerAction)
    keys_[size_t(a)][size_t(slot)].clear();
  // Rises even when the slot was out of range and nothing was cleared.
  ++version_;
}

std::optional<Action> InputBindings::actionOf(const Control& control) const {
  // Without this an empty name would match the first unbound slot: with the defaults, Jump's
  // second key. Otherwise the search runs in Action order, so the earliest action holding the name
  // wins.
  if (control.name.empty()) return std::nullopt;
  for (int i = 0; i < kActionCount; ++i) {
    if (control.pad && pads_[size_t(i)] == control.name) return Action(i);
    if (!control.pad)
      for (const std::string& k : keys_[size_t(i)])
        if (k == control.name) return Action(i);
  }
  return std::nullopt;
}

std::string controlLabel(const Control& c) {
  if (c.name.empty()) return "-";
  if (c.pad) {
    const char* label = lookUp(kPadLabels, c.name);
    // A pad name without a label still shows as a pad control: "touchpad" reads "Pad touchpad".
    return label ? std::string(label) : "Pad " + c.name;
  }
  const char* label = lookUp(kKeyLabels, c.name);
  return label ? label : c.name;
}

}  // namespace engine
