#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Audio.h"

// Building blocks for making sound clips in code. Everything works on float
// signals at one fixed rate and is deterministic: the same calls give the
// same samples on every run, so clips can be tested and never downloaded.
namespace engine::synth {

inline constexpr int kSampleRate = 22050;
using Signal = std::vector<float>;  // nominal range [-1, 1]

int samplesFor(double seconds);

// Tiny xorshift generator; each clip seeds its own so clips never depend on
// the order in which they are built.
class Prng {
 public:
  explicit Prng(uint32_t seed);
  float uniform();  // [-1, 1]

 private:
  uint32_t state_;
};

enum class Wave { Sine, Square, Triangle, Saw };

// A tone whose pitch glides exponentially through evenly spaced points,
// e.g. {900, 1400, 700} rises then falls.
struct Tone {
  Wave wave = Wave::Sine;
  double seconds = 0.1;
  std::vector<double> hz = {440};
  double vibratoHz = 0;
  double vibratoDepth = 0;  // fraction of the pitch
};

Signal tone(const Tone& t);
Signal silence(double seconds);
Signal whiteNoise(double seconds, uint32_t seed);
Signal brownNoise(double seconds, uint32_t seed);  // peak 1, no DC drift

// One-pole filters; the sweep overloads glide the cutoff exponentially.
Signal lowPass(Signal s, double cutoffHz);
Signal lowPass(Signal s, double fromHz, double toHz);
Signal highPass(Signal s, double cutoffHz);
// Two-pole band-pass with unit peak gain: gives hollow, wooden or nasal body.
Signal resonate(Signal s, double centreHz, double q);

struct Adsr {
  double attack = 0.005;
  double decay = 0;
  double sustain = 1;
  double release = 0.01;  // ends at the last sample
};
Signal adsr(Signal s, const Adsr& e);
Signal decay(Signal s, double timeConstant);  // exp(-t / timeConstant)
Signal fade(Signal s, double inSeconds, double outSeconds);
Signal tremolo(Signal s, double hz, double depth);
Signal modulate(Signal s, const Signal& by);  // sample-wise product
Signal gain(Signal s, double g);

struct Layer {
  Signal signal;
  double at = 0;  // seconds
  double gain = 1;
};
Signal mix(const std::vector<Layer>& layers);
Signal concat(const std::vector<Signal>& parts);

double peak(const Signal& s);
Signal normalise(Signal s, double peakLevel);  // peakLevel in (0, 1]
ClipPtr toClip(std::string name, const Signal& s);
// A clip of `seconds` whose samples `make` gives the first time they are needed.
ClipPtr lazyClip(std::string name, double seconds, std::function<Signal()> make);

}  // namespace engine::synth
