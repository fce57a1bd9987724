#include "platform/StopSignals.h"

#include <csignal>

namespace engine {

namespace {
// A signal handler can only leave a mark; the frame loop reads it.
volatile std::sig_atomic_t gStopSignal = 0;

extern "C" void markStop(int signal) { gStopSignal = signal; }

void handle(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = handler == SIG_DFL ? 0 : SA_RESETHAND;  // the second one is not caught
  sigaction(signal, &action, nullptr);
}
}  // namespace

StopSignals::StopSignals() {
  gStopSignal = 0;
  handle(SIGINT, markStop);
  handle(SIGTERM, markStop);
}

StopSignals::~StopSignals() {
  handle(SIGINT, SIG_DFL);
  handle(SIGTERM, SIG_DFL);
}

int StopSignals::received() const { return gStopSignal; }

}  // namespace engine
