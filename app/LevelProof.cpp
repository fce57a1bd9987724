/*
 * Has the player bot win a level file and keeps the winning seed and inputs in it as the proof. A
 * new win counts only after its record replays to a win, by the same check that judges stored
 * proofs. The command-line path keeps a proof that holds, and otherwise drops it, plays again and
 * saves on success.
 */
#include "app/LevelProof.h"

#include <iostream>

#include "app/Runner.h"
#include "world/LevelFile.h"

namespace game {

ProofResult proveLevel(LevelFile& level) {
  ProofResult result;
  LevelFile unproven = level;
  unproven.proof.reset();  // the bot plays the level, not the old proof
  for (unsigned seed : kProofSeeds) {
    LevelRun run = botPlaysLevel(unproven, seed);
    result.report = "seed " + std::to_string(seed) + ": " + run.report;
    if (!run.completed) continue;
    LevelProof proof{seed, std::move(run.record)};
    // The replay runs on the copy, so `level` gets its proof only once the record has won; a
    // failed seed leaves it unchanged.
    unproven.proof = proof;
    if (!proofHolds(unproven)) {
      result.report += " (but its record did not replay to a win)";
      continue;
    }
    level.proof = std::move(proof);
    result.proven = true;
    return result;
  }
  return result;
}

bool proofHolds(const LevelFile& level) {
  return level.proof && replayOnLevel(level, level.proof->seed, level.proof->script, kProofReplaySeconds).completed;
}

std::string dropStaleProof(LevelFile& level) {
  if (!level.proof || proofHolds(level)) return "";
  level.proof.reset();
  return "its proof does not win the level in this game (edited, or made by another version); it is dropped";
}

int proveLevelFile(const std::string& path) {
  LevelFileResult loaded = loadLevelFile(path);
  if (!loaded.level) {
    std::cerr << "luckystick: " << loaded.error << "\n";
    return kExitBadInput;
  }
  LevelFile& level = *loaded.level;
  if (level.proof && proofHolds(level)) {
    std::cerr << "prove: " << path << ": already proven (seed " << level.proof->seed << ")\n";
    return kExitOk;
  }
  if (std::string note = dropStaleProof(level); !note.empty()) std::cerr << "prove: " << path << ": " << note << "\n";
  const ProofResult proved = proveLevel(level);
  // Returning before the save leaves the file as it was, even when its stale proof was just
  // dropped in memory.
  if (!proved.proven) {
    std::cerr << "prove: " << path << ": the bot could not win it; " << proved.report << "\n";
    return kExitFailed;
  }
  if (std::string problem = saveLevelFile(level, path); !problem.empty()) {
    std::cerr << "prove: " << path << ": " << problem << "\n";
    return kExitFailed;
  }
  std::cerr << "prove: " << path << ": proven, " << proved.report << "\n";
  return kExitOk;
}

}  // namespace game
