#pragma once
#include <optional>
#include <string>

#include "world/LevelFile.h"

namespace game {

// Which level the level scene plays: the stored built-in one, or a level
// file (from --level-file or the editor's Test), and the scene its end
// panels lead back to. Owned by the run and handed to the scenes, so it
// outlives every scene load.
struct LevelChoice {
  std::optional<LevelFile> file;
  std::string backScene = "Menu";
  // The level in the editor, kept while a test plays it.
  std::optional<LevelFile> editing;
  int editingSlot = 0;
};

}  // namespace game
