#pragma once
#include <exception>
#include <utility>

#include "platform/Coroutine.h"

namespace engine {

// A timed routine: a coroutine that waits seconds of scaled game time.
//   Routine waitAndDoThing() { co_await wait(0.3); ... }
// Start it with BehaviourBase::startRoutine; it runs at once up to its first
// wait, is resumed by the frame loop when due, and ends with its object.
class Routine {
 public:
  struct promise_type {
    double waitSeconds = 0;
    Routine get_return_object() {
      return Routine{co::coroutine_handle<promise_type>::from_promise(*this)};
    }
    co::suspend_always initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = co::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  Handle release() { return std::exchange(handle_, {}); }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().waitSeconds = seconds; }
  void await_resume() const noexcept {}
};

// Suspends the routine for `seconds` of scaled game time (at least one frame).
inline WaitSeconds wait(double seconds) { return WaitSeconds{seconds}; }

}  // namespace engine
