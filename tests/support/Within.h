#pragma once
// Durations measured in frames: a wait of d seconds ends in the first frame
// at or after d, so it may read up to one frame long.
#include <gtest/gtest.h>

#include <string>

namespace testsupport {

inline constexpr double kFrameSeconds = 1.0 / 60;

inline void expectWithin(double seconds, double lo, double hi, const std::string& what) {
  EXPECT_GE(seconds, lo - 1e-6) << what;
  EXPECT_LE(seconds, hi + kFrameSeconds + 1e-6) << what;
}

}  // namespace testsupport
