#pragma once
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

// SIGINT and SIGTERM ask the game to stop at the end of the frame instead
// of killing it mid-write, so it can keep what it must; a second one ends
// the process at once, as usual. Installed before the window and audio
// start, which then leave these two signals alone.
//
// A frame that does not end soon after the signal (a long physics step, a
// stuck library call) must not hold the stop: past a grace time a watcher
// thread says the run's last words and ends the process itself.
//
// The handlers and the watcher are the process's: a run made inside another
// (a proof checked from the editor) gets a guard that leaves them to the
// outer one and only reads the mark.
class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The signal that asked to stop, or 0.
  int received() const;

  // When a stop signal is not followed by standDown() within `graceSeconds`,
  // `lastWords` runs on the watcher's thread (it must only touch what is
  // safe from there) and the process exits with 128 + the signal.
  void watchOverruns(double graceSeconds, std::function<void()> lastWords);
  // The run has reached its own orderly end: the watcher never acts after this.
  void standDown();

 private:
  void watch();

  bool nested_ = false;
  double grace_ = 0;
  std::function<void()> lastWords_;
  std::mutex mutex_;
  std::condition_variable stood_;
  bool stoodDown_ = false;
  std::thread watcher_;
};

}  // namespace engine
