#pragma once
#include <cstdint>
#include <random>

namespace engine {

// The game's random numbers. Reals are uniform over the closed range
// [min, max]; integers over the half-open range [min, max).
class Random {
 public:
  explicit Random(uint64_t seed) : gen_(seed) {}
  void reseed(uint64_t seed) { gen_.seed(seed); }
  float range(float min, float max) {
    double u = double(gen_()) / double(std::mt19937_64::max());
    return float(min + (double(max) - min) * u);
  }
  int range(int min, int max) {
    if (max <= min) return min;
    uint64_t span = uint64_t(int64_t(max) - min);
    uint64_t limit = std::mt19937_64::max() - std::mt19937_64::max() % span;
    uint64_t v;
    do v = gen_();
    while (v >= limit);
    return int(int64_t(min) + int64_t(v % span));
  }

 private:
  std::mt19937_64 gen_;
};

}  // namespace engine
