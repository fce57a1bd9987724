#pragma once
#include <chrono>
#include <functional>

namespace engine {

// Keeps a window's frames to the target rate by sleeping, never by
// spinning: each frame is due one period after the previous one was due,
// so the rate holds on average; a frame that runs late starts the
// schedule afresh instead of rushing the next ones to catch up.
class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  struct Timing {
    std::function<Clock::time_point()> now;
    std::function<void(Clock::time_point)> sleepUntil;
  };

  FramePacer();  // the real clock
  explicit FramePacer(Timing timing);

  // Seconds since the previous frame began (1/fps for the first), at most `maxSeconds`.
  double beginFrame(int fps, double maxSeconds);
  // Sleeps until this frame's period has passed.
  void waitForNextFrame(int fps);

 private:
  Timing timing_;
  Clock::time_point frameStart_{};
  Clock::time_point due_{};
  bool started_ = false;
};

}  // namespace engine
