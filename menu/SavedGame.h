#pragma once
#include "platform/Store.h"
#include "world/SavedState.h"

namespace game {

// Whether the store holds progress worth continuing: a level past the
// first, a saved inventory, or the older "save1" marker. The menu's load
// button continues it and its play button asks before starting over.
inline bool hasSavedGame(const engine::Store& store) {
  return store.getInt(keys::globalLevel, 1) > 1 || !store.getString(keys::saveInventory, "").empty() ||
         !store.getString(keys::save, "").empty();
}

}  // namespace game
