/*
 * Keeps two times apart: frameStart_ measures how long the last frame took, and due_ is the
 * schedule to sleep towards. beginFrame comes first in each turn, since its first call sets due_.
 */
#include "platform/FramePacer.h"

#include <algorithm>
#include <thread>

namespace engine {

namespace {
FramePacer::Clock::duration period(int fps) {
  return std::chrono::duration_cast<FramePacer::Clock::duration>(std::chrono::duration<double>(1.0 / std::max(fps, 1)));
}
}  // namespace

FramePacer::FramePacer()
    : FramePacer(Timing{[] { return Clock::now(); }, [](Clock::time_point t) { std::this_thread::sleep_until(t); }}) {}

FramePacer::FramePacer(Timing timing) : timing_(std::move(timing)) {}

double FramePacer::beginFrame(int fps, double maxSeconds) {
  const Clock::time_point now = timing_.now();
  const double dt = started_ ? std::chrono::duration<double>(now - frameStart_).count() : 1.0 / std::max(fps, 1);
  if (!started_) due_ = now;
  started_ = true;
  frameStart_ = now;
  return std::min(dt, maxSeconds);
}

void FramePacer::waitForNextFrame(int fps) {
  // Counts from the last due time, not from now: at 50 fps, waking 1 ms late shortens the next
  // wait to stay on the 20 ms grid.
  due_ += period(fps);
  const Clock::time_point now = timing_.now();
  if (due_ <= now) {
    due_ = now;  // late: no debt carried into the next frames
    return;
  }
  timing_.sleepUntil(due_);
}

}  // namespace engine
