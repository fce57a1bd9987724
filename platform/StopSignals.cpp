#include "platform/StopSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>

namespace engine {

namespace {
// A signal handler can only leave a mark, and wake the watcher through a
// pipe (writing to one is safe in a handler); the frame loop reads the mark.
volatile std::sig_atomic_t gStopSignal = 0;
int gWakePipe[2] = {-1, -1};
int gGuards = 0;  // StopSignals alive; only the first owns the handlers and the pipe

extern "C" void markStop(int signal) {
  gStopSignal = signal;
  if (gWakePipe[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] const auto written = write(gWakePipe[1], &byte, 1);
  }
}

void handle(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = handler == SIG_DFL ? 0 : SA_RESETHAND;  // the second one is not caught
  sigaction(signal, &action, nullptr);
}
}  // namespace

StopSignals::StopSignals() : nested_(gGuards++ > 0) {
  if (nested_) return;
  gStopSignal = 0;
  handle(SIGINT, markStop);
  handle(SIGTERM, markStop);
}

StopSignals::~StopSignals() {
  --gGuards;
  if (nested_) return;
  handle(SIGINT, SIG_DFL);
  handle(SIGTERM, SIG_DFL);
  standDown();
  if (watcher_.joinable()) {
    const char byte = 0;
    [[maybe_unused]] const auto written = write(gWakePipe[1], &byte, 1);
    watcher_.join();
  }
  for (int& fd : gWakePipe) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

int StopSignals::received() const { return gStopSignal; }

void StopSignals::watchOverruns(double graceSeconds, std::function<void()> lastWords) {
  if (nested_ || watcher_.joinable() || pipe2(gWakePipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  // The watcher waits on its end; only the handler's end must never block.
  fcntl(gWakePipe[0], F_SETFL, fcntl(gWakePipe[0], F_GETFL) & ~O_NONBLOCK);
  grace_ = graceSeconds;
  lastWords_ = std::move(lastWords);
  watcher_ = std::thread([this] { watch(); });
}

void StopSignals::standDown() {
  std::lock_guard lock(mutex_);
  stoodDown_ = true;
  stood_.notify_all();
}

void StopSignals::watch() {
  char byte = 0;
  while (read(gWakePipe[0], &byte, 1) < 0 && errno == EINTR) {
  }
  if (gStopSignal == 0) return;  // woken to leave, not by a signal
  std::unique_lock lock(mutex_);
  if (stood_.wait_for(lock, std::chrono::duration<double>(grace_), [this] { return stoodDown_; })) return;
  // Still locked: a run that reaches its end now waits in standDown() until the process is gone.
  if (lastWords_) lastWords_();
  _exit(128 + gStopSignal);
}

}  // namespace engine
