#pragma once
#include <string>

namespace game {

struct LevelFile;

// The seeds a proof is tried with, in order, and the game time its replay
// may take: a little more than the bot plays before it gives up.
inline constexpr unsigned kProofSeeds[] = {1, 2, 3};
inline constexpr double kProofReplaySeconds = 250;

struct ProofResult {
  bool proven = false;
  std::string report;  // the winning seed, or where the bot stopped on the last seed
};

// The bot plays the level on each seed in turn; the first win's seed and
// record become the level's proof.
ProofResult proveLevel(LevelFile& level);
// A proof counts only when it replays to a completed level in this build.
bool proofHolds(const LevelFile& level);
// Drops a proof that no longer holds; "" or the note that says so.
std::string dropStaleProof(LevelFile& level);

// --prove FILE: proves the file and writes the proof into it. The exit status.
int proveLevelFile(const std::string& path);

}  // namespace game
