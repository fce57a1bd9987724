#pragma once
// What a fuzz target asserts about an input it survived: a broken promise
// names itself and aborts, so libFuzzer keeps the input as a crash.
#include <cstdio>
#include <cstdlib>

namespace fuzz {

inline void require(bool kept, const char* promise) {
  if (kept) return;
  std::fprintf(stderr, "broken promise: %s\n", promise);
  std::abort();
}

}  // namespace fuzz
