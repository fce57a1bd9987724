#pragma once
#include <optional>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/InputBindings.h"

namespace game {

// The settings' controls screen: every action with its two keys and its
// pad button. A press on one of them asks for a new key (or pad button);
// the next one pressed takes its place, away from whatever had it, and is
// stored at once. A second press on it, or Esc, gives up.
class ControlsPanel : public engine::Behaviour<ControlsPanel> {
 public:
  static constexpr int kPadSlot = engine::InputBindings::kKeysPerAction;  // the third column

  // --- set when built: one row per action, in action order; each row's
  // children are its label, then its key, key and pad buttons ---
  std::vector<engine::ObjectRef> rows;
  engine::ObjectRef hint;  // a Text under the title

  void onEnable() override;
  void onDisable() override;
  void update() override;

  void pick(engine::Action action, int slot);
  void resetDefaults();
  // One column of rows (a tall picture) or two side by side.
  void arrange(int columns);

 private:
  void take(const engine::Control& control);
  void refresh();
  void save();
  std::optional<std::pair<engine::Action, int>> picking_;
};

}  // namespace game
