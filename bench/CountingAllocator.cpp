#include "bench/CountingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long>& counted() {
  static std::atomic<long> count{0};
  return count;
}

}  // namespace

namespace benchsupport {

long allocationsSoFar() { return counted().load(std::memory_order_relaxed); }

}  // namespace benchsupport

// Kept out of line in a file of their own, so no caller sees malloc and
// free behind them.
void* operator new(std::size_t n) {
  counted().fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
