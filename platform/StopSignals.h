#pragma once

namespace engine {

// SIGINT and SIGTERM ask the game to stop at the end of the frame instead
// of killing it mid-write, so it can keep what it must; a second one ends
// the process at once, as usual. Installed before the window and audio
// start, which then leave these two signals alone.
class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The signal that asked to stop, or 0.
  int received() const;
};

}  // namespace engine
