#pragma once

namespace game {

struct Options;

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

}  // namespace game
