#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace game {

struct Options;
struct LevelFile;
class ProofTask;

// Exit statuses of the program.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;    // a window, a file or a picture could not be made
inline constexpr int kExitBadInput = 2;  // bad command line, script or settings file
inline constexpr int kExitSignalled = 128;  // plus the signal that stopped the run (after saving)
// The browser build: the run goes on in the page's frame loop and reports
// its exit status to the page when it ends.
inline constexpr int kExitRunning = -1;

// Runs the game the options describe: headless (fixed frames, silent, as
// fast as possible) or in a window, with an optional script, dump and
// screenshot. Returns the process exit status.
int runGame(const Options& options);

// One headless play of a level file in a store of its own, removed after.
struct LevelRun {
  bool completed = false;           // the level-completed panel came up
  std::vector<std::string> record;  // the bot's inputs as script lines (bot runs only)
  std::string report;               // the bot's line on how it went, or why the run failed
};
// The bot plays `level` with `seed` until it wins, dies or gives up.
LevelRun botPlaysLevel(const LevelFile& level, uint64_t seed);
// `script` replays with `seed` until the level is completed or `seconds` of game time have gone.
LevelRun replayOnLevel(const LevelFile& level, uint64_t seed, const std::vector<std::string>& script, double seconds);
// The same proof as proveLevel, played a slice of frames at a time beside a
// running game, so the game keeps its frame rate while it goes.
std::unique_ptr<ProofTask> startProof(const LevelFile& level);

}  // namespace game
