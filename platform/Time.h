#pragma once
#include <cstdint>

namespace engine {

// Game time is scaled by timeScale (0 pauses physics, routines and timers);
// unscaled time is for UI and the script clock.
struct Time {
  static constexpr float kFixedStep = 0.02f;
  double time = 0;           // scaled seconds since the scene loaded
  double unscaledTime = 0;   // real (or simulated) seconds since the first frame
  float deltaTime = 0;       // scaled seconds of this frame (the fixed step inside fixedUpdate)
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  uint64_t frameCount = 0;
};

}  // namespace engine
