#pragma once
#include <string>
#include <vector>

#include "world/HudPlan.h"

namespace engine {
class Store;
}

namespace game {

// The player's screen settings, kept in the store under keys of our own.
namespace keys {
inline constexpr const char* uiScale = "uiScale";                // 0 small, 1 normal, 2 large
inline constexpr const char* layoutJoystick = "layoutJoystick";  // "x y side" from the bottom-left corner
inline constexpr const char* layoutJump = "layoutJump";          // "x y side" from the bottom-right corner
inline constexpr const char* layoutAttack = "layoutAttack";      // "x y side" from the bottom-right corner
}  // namespace keys

// Every store key that holds a preference rather than progress (keys and
// pad, UI size, touch layout, the window): a reset or a new game keeps them.
std::vector<std::string> preferenceKeys();

int storedUiScale(const engine::Store& store);
void storeUiScale(engine::Store& store, int setting);

// A spot that is missing or unreadable is the default one.
ControlPlacement storedPlacement(const engine::Store& store);
void storePlacement(engine::Store& store, const ControlPlacement& placement);

}  // namespace game
