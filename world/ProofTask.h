#pragma once
#include <optional>
#include <string>

#include "world/LevelFile.h"

namespace game {

// A proof being played a slice at a time beside the game: the editor's
// Prove. Made by the app (it runs a headless game of its own).
class ProofTask {
 public:
  virtual ~ProofTask() = default;
  // Plays the next slice; false once it is over, won or not.
  virtual bool step() = 0;
  // One line on how it goes: the seed, the play time, the result.
  virtual std::string progress() const = 0;
  // The winning seed and record, once there is one.
  virtual std::optional<LevelProof> proof() const = 0;
};

}  // namespace game
