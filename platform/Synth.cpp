/*
 * Makes sound from formulas as vectors of float samples and converts them to 16-bit clips.
 * Generators create a signal, filters and envelopes take one by value and return it changed, so
 * calls chain with moves, and mixing or joining combines several. Amplitudes may leave [-1, 1] on
 * the way, as clamping waits until the conversion to PCM. Oscillator phase, filter memory and
 * noise generators are locals, so calls share no state.
 */
#include "platform/Synth.h"

#include <algorithm>
#include <cmath>

namespace engine::synth {

namespace {

constexpr double kTwoPi = 6.283185307179586;

double timeAt(size_t i) { return double(i) / kSampleRate; }

// Exponential glide through evenly spaced pitch points at position u in [0, 1].
double pitchAt(const std::vector<double>& hz, double u) {
  if (hz.empty()) return 0;
  if (hz.size() == 1) return hz.front();
  double pos = std::clamp(u, 0.0, 1.0) * double(hz.size() - 1);
  // Capped so that k + 1 exists even at u = 1. With {900, 1400, 700} and u = 0.75, pos is 1.5, k
  // is 1 and f is 0.5, giving about 990 Hz. Points must be above zero for the ratio below.
  size_t k = std::min(size_t(pos), hz.size() - 2);
  double f = pos - double(k);
  return hz[k] * std::pow(hz[k + 1] / hz[k], f);
}

// Softens the jumps of square and saw so high notes do not alias into hiss.
double polyBlep(double t, double dt) {
  // Here t is the phase and dt the phase step per sample. The correction climbs from -1 to 0 just
  // after the wrap and from 0 to 1 just before it; a dt of 0 enters neither branch, so nothing
  // divides by it.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

double waveAt(Wave w, double phase, double dt) {
  switch (w) {
    case Wave::Sine:
      return std::sin(kTwoPi * phase);
    case Wave::Square:
      // The square jumps up at phase 0 and down at 0.5, so the second correction is shifted half a
      // cycle and subtracted.
      return (phase < 0.5 ? 1.0 : -1.0) + polyBlep(phase, dt) -
             polyBlep(std::fmod(phase + 0.5, 1.0), dt);
    case Wave::Triangle:
      return 1 - 4 * std::abs(phase - 0.5);
    case Wave::Saw:
      return 2 * phase - 1 - polyBlep(phase, dt);
  }
  return 0;
}

double onePoleCoefficient(double cutoffHz) {
  return 1 - std::exp(-kTwoPi * cutoffHz / kSampleRate);
}

template <class GainAt>
Signal shape(Signal s, GainAt gainAt) {
  for (size_t i = 0; i < s.size(); ++i) s[i] = float(s[i] * gainAt(timeAt(i)));
  return s;
}

}  // namespace

int samplesFor(double seconds) { return std::max(0, int(std::lround(seconds * kSampleRate))); }

Prng::Prng(uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {
  // Xorshift never leaves state 0, so the noise would be constant.
  if (state_ == 0) state_ = 1;
}

float Prng::uniform() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return float(double(state_) / 4294967295.0 * 2 - 1);
}

Signal tone(const Tone& t) {
  Signal s(samplesFor(t.seconds));
  double phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    double u = s.size() > 1 ? double(i) / double(s.size() - 1) : 0;
    double hz =
        pitchAt(t.hz, u) * (1 + t.vibratoDepth * std::sin(kTwoPi * t.vibratoHz * timeAt(i)));
    // Limits the step to half a cycle per sample; a pitch pushed below zero by deep vibrato holds
    // the phase still.
    double dt = std::clamp(hz / kSampleRate, 0.0, 0.5);
    s[i] = float(waveAt(t.wave, phase, dt));
    // Adding up steps, rather than computing phase from time, keeps the wave continuous while the
    // pitch moves.
    phase = std::fmod(phase + dt, 1.0);
  }
  return s;
}

Signal silence(double seconds) { return Signal(samplesFor(seconds), 0.0f); }

Signal whiteNoise(double seconds, uint32_t seed) {
  Prng prng(seed);
  Signal s(samplesFor(seconds));
  for (float& v : s) v = prng.uniform();
  return s;
}

Signal brownNoise(double seconds, uint32_t seed) {
  Prng prng(seed);
  Signal s(samplesFor(seconds));
  double level = 0;
  // The leak keeps the walk from wandering off; the high-pass removes what is left.
  for (float& v : s) {
    level = level * 0.997 + prng.uniform() * 0.06;
    v = float(level);
  }
  return normalise(highPass(std::move(s), 30), 1.0);
}

Signal lowPass(Signal s, double cutoffHz) { return lowPass(std::move(s), cutoffHz, cutoffHz); }

Signal lowPass(Signal s, double fromHz, double toHz) {
  double y = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    double u = s.size() > 1 ? double(i) / double(s.size() - 1) : 0;
    // A sweep from 200 to 3200 Hz passes 800 Hz halfway. fromHz must not be 0.
    y += onePoleCoefficient(fromHz * std::pow(toHz / fromHz, u)) * (s[i] - y);
    s[i] = float(y);
  }
  return s;
}

Signal highPass(Signal s, double cutoffHz) {
  double a = onePoleCoefficient(cutoffHz);
  double low = 0;
  for (float& v : s) {
    low += a * (v - low);
    v = float(v - low);
  }
  return s;
}

Signal resonate(Signal s, double centreHz, double q) {
  double w = kTwoPi * centreHz / kSampleRate;
  double alpha = std::sin(w) / (2 * q);
  double a0 = 1 + alpha;
  double b0 = alpha / a0, b2 = -alpha / a0;
  double a1 = -2 * std::cos(w) / a0, a2 = (1 - alpha) / a0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  for (float& v : s) {
    double y = b0 * v + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    // Saved now because v is overwritten with the output below.
    x1 = v;
    y2 = y1;
    y1 = y;
    v = float(y);
  }
  return s;
}

Signal adsr(Signal s, const Adsr& e) {
  double total = timeAt(s.size());
  return shape(std::move(s), [&](double t) {
    double level = e.sustain;
    if (t < e.attack) {
      level = t / e.attack;
    } else if (t < e.attack + e.decay) {
      // With attack 0.01, decay 0.1 and sustain 0.5, t = 0.06 gives 0.75.
      level = 1 - (1 - e.sustain) * (t - e.attack) / e.decay;
    }
    double left = total - t;
    // Release scales whatever level was reached, so a short sound fades out even during its
    // attack.
    return e.release > 0 ? level * std::min(1.0, left / e.release) : level;
  });
}

Signal decay(Signal s, double timeConstant) {
  return shape(std::move(s), [&](double t) { return std::exp(-t / timeConstant); });
}

Signal fade(Signal s, double inSeconds, double outSeconds) {
  double total = timeAt(s.size());
  return shape(std::move(s), [&](double t) {
    double in = inSeconds > 0 ? std::min(1.0, t / inSeconds) : 1.0;
    double out = outSeconds > 0 ? std::min(1.0, (total - t) / outSeconds) : 1.0;
    return in * out;
  });
}

// Gain starts at 1 and dips to 1 - depth half a period later.
Signal tremolo(Signal s, double hz, double depth) {
  return shape(std::move(s),
               [&](double t) { return 1 - depth * (0.5 - 0.5 * std::cos(kTwoPi * hz * t)); });
}

Signal modulate(Signal s, const Signal& by) {
  for (size_t i = 0; i < s.size(); ++i) s[i] *= i < by.size() ? by[i] : 0.0f;
  return s;
}

Signal gain(Signal s, double g) {
  for (float& v : s) v = float(v * g);
  return s;
}

Signal mix(const std::vector<Layer>& layers) {
  size_t length = 0;
  for (const Layer& l : layers) length = std::max(length, samplesFor(l.at) + l.signal.size());
  Signal out(length, 0.0f);
  for (const Layer& l : layers) {
    // Rounded as in the length above, so start + i stays inside out; a negative `at` starts at 0.
    size_t start = samplesFor(l.at);
    for (size_t i = 0; i < l.signal.size(); ++i) out[start + i] += float(l.signal[i] * l.gain);
  }
  return out;
}

Signal concat(const std::vector<Signal>& parts) {
  Signal out;
  for (const Signal& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

double peak(const Signal& s) {
  double p = 0;
  for (float v : s) p = std::max(p, double(std::abs(v)));
  return p;
}

Signal normalise(Signal s, double peakLevel) {
  double p = peak(s);
  return p > 0 ? gain(std::move(s), peakLevel / p) : s;
}

std::vector<int16_t> toPcm(const Signal& s) {
  std::vector<int16_t> pcm;
  pcm.reserve(s.size());
  // Clamping first keeps loud mixes from overflowing 16 bits.
  for (float v : s) pcm.push_back(int16_t(std::lround(std::clamp(double(v), -1.0, 1.0) * 32767)));
  return pcm;
}

ClipPtr toClip(std::string name, const Signal& s) {
  return std::make_shared<AudioClip>(std::move(name), kSampleRate, toPcm(s));
}

ClipPtr lazyClip(std::string name, double seconds, std::function<Signal()> make) {
  // The clip's length is fixed here from `seconds`, before `make` runs, so `make` should return
  // samplesFor(seconds) samples. Anything it captures must stay valid until then.
  return std::make_shared<AudioClip>(std::move(name), kSampleRate, size_t(samplesFor(seconds)),
                                     [make = std::move(make)] { return toPcm(make()); });
}

}  // namespace engine::synth
