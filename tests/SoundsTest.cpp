/*
 * Checks the game's sound clips, the synthesiser they are built with, lazily made clips and the
 * SDL_mixer backend. The clip tests measure raw samples: each clip is reduced to a Signature of
 * length, band energies and loudness over time, and clearlyDistinct compares two of those. The
 * synth tests judge pitch by counting zero crossings and filters by the peak that is left. The
 * lazy clip tests count how often the samples are made, with and without an audio backend. The
 * backend tests run on SDL's dummy driver and are skipped where no device opens.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <set>
#include <thread>

#include "app/Sounds.h"
#include "platform/Engine.h"
#include "platform/SdlAudio.h"
#include "platform/Synth.h"

namespace {

using engine::AudioClip;
using engine::ClipPtr;

// The explosion is held outside the clips array, so it is appended last. The order is fixed, which
// lets two builds be compared index by index.
std::vector<ClipPtr> everyClip(const sounds::Sounds& s) {
  std::vector<ClipPtr> clips(s.clips.begin(), s.clips.end());
  clips.push_back(s.explosion);
  return clips;
}

// Widened to int before abs, so a sample of -32768 counts as 32768 and fails the full-scale check.
int peakOf(const AudioClip& c) {
  int p = 0;
  for (int16_t v : c.samples()) p = std::max(p, std::abs(int(v)));
  return p;
}

// Root mean square over the whole clip; an empty clip gives 0 and so fails the loudness check
// instead of dividing by zero.
double rmsOf(const AudioClip& c) {
  double sum = 0;
  for (int16_t v : c.samples()) sum += double(v) * v;
  return c.samples().empty() ? 0 : std::sqrt(sum / double(c.samples().size()));
}

// What a clip sounds like in coarse terms: how its energy spreads over
// octave-wide bands and over time.
constexpr size_t kFrame = 512;
// The last bin used is 255: int(2 * 7.99) - 2 = 13, the highest index of 14 bands.
constexpr int kBands = 14;
constexpr int kSegments = 8;
struct Signature {
  double seconds = 0;
  std::array<double, kBands> spectrum{};
  std::array<double, kSegments> envelope{};
};

// Half-octave bands from bin 2, about 86 Hz, up to the top of the range.
int bandOf(int bin) { return std::min(kBands - 1, int(2 * std::log2(double(bin))) - 2); }

// In-place radix-2 transform; the size must be a power of two, as kFrame is. The first loop puts
// the elements in bit-reversed order, the second merges blocks of 2, 4, 8 and so on up to n.
void fft(std::vector<std::complex<double>>& a) {
  const size_t n = a.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    // j counts along with i but with its bits mirrored: for n = 8, i = 1 gives j = 4. Swapping
    // only when i < j keeps a pair from being swapped back.
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    std::complex<double> step = std::polar(1.0, -2 * 3.141592653589793 / double(len));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> w = 1;
      for (size_t k = 0; k < len / 2; ++k, w *= step) {
        // The butterfly: both halves are read before either is written, since the results
        // overwrite them.
        std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
      }
    }
  }
}

// Adds the energy of one frame to the bands. The samples are faded in and out by a Hann window, so
// that cutting the clip into frames does not smear energy over the bands. A last frame that runs
// past the end keeps zeros in its tail.
void addFrameSpectrum(const AudioClip& c, size_t start, Signature& sig) {
  std::vector<std::complex<double>> x(kFrame);
  for (size_t i = 0; i < kFrame && start + i < c.samples().size(); ++i) {
    x[i] =
        c.samples()[start + i] * (0.5 - 0.5 * std::cos(2 * 3.141592653589793 * double(i) / kFrame));
  }
  fft(x);
  // Bins 0 and 1 are left out, which also keeps log2 in bandOf at 1 or more. Bins from 256 up only
  // mirror the lower half, because the input is real.
  for (int k = 2; k < int(kFrame / 2); ++k) sig.spectrum[bandOf(k)] += std::norm(x[k]);
}

Signature signatureOf(const AudioClip& c) {
  Signature sig;
  sig.seconds = c.duration();
  for (size_t start = 0; start < c.samples().size(); start += kFrame) addFrameSpectrum(c, start, sig);
  for (size_t i = 0; i < c.samples().size(); ++i) {
    // Maps a sample index to one of eight equal stretches: with 16000 samples, index 1999 falls in
    // segment 0 and 15999 in segment 7.
    sig.envelope[i * kSegments / c.samples().size()] += double(c.samples()[i]) * c.samples()[i];
  }
  for (double& e : sig.envelope) e = std::sqrt(e);
  // Share of the energy per band in decibels, floored where nothing is heard.
  double total = 0;
  for (double e : sig.spectrum) total += e;
  // A band without energy would come to -120 dB through the 1e-12 term, then is raised to -60.
  // Without the floor, inaudible differences would dominate meanDecibelGap.
  for (double& e : sig.spectrum) e = std::max(-60.0, 10 * std::log10(e / total + 1e-12));
  return sig;
}

// Compares the shape of two envelopes regardless of loudness: a clip and a copy twice as loud give
// 1. The entries are not negative, so the result lies between 0 and 1.
double cosine(const std::array<double, kSegments>& a, const std::array<double, kSegments>& b) {
  double ab = 0, aa = 0, bb = 0;
  for (int i = 0; i < kSegments; ++i) {
    ab += a[i] * b[i];
    aa += a[i] * a[i];
    bb += b[i] * b[i];
  }
  return ab / std::sqrt(aa * bb);
}

// Average difference per band: gaps adding up to 70 dB over 14 bands make 5, which is not yet
// enough for clearlyDistinct.
double meanDecibelGap(const Signature& a, const Signature& b) {
  double sum = 0;
  for (int i = 0; i < kBands; ++i) sum += std::abs(a.spectrum[i] - b.spectrum[i]);
  return sum / kBands;
}

// Two clips are told apart by length, by timbre or by shape in time.
bool clearlyDistinct(const Signature& a, const Signature& b) {
  // Longer over shorter, so the order of the arguments does not matter: 0.5 s against 0.6 s gives
  // 1.2, which does not count as a difference in length.
  double lengthRatio = std::max(a.seconds, b.seconds) / std::min(a.seconds, b.seconds);
  return lengthRatio > 1.25 || meanDecibelGap(a, b) > 5 || cosine(a.envelope, b.envelope) < 0.85;
}

TEST(Sounds, EveryClipIsNamedShortLoudAndNeverClips) {
  const auto& s = sounds::all();
  std::set<std::string> names;
  for (const ClipPtr& clip : everyClip(s)) {
    // Fatal, because the lines after it dereference the clip.
    ASSERT_TRUE(clip);
    SCOPED_TRACE(clip->name);
    EXPECT_FALSE(clip->name.empty());
    names.insert(clip->name);
    EXPECT_EQ(clip->sampleRate, engine::synth::kSampleRate);
    double longest = clip == s.explosion ? 1.5 : 1.2;
    EXPECT_GE(clip->duration(), 0.05);
    EXPECT_LE(clip->duration(), longest);
    EXPECT_GE(peakOf(*clip), 8000);
    // Full scale would mean the signal was cut off, not scaled.
    EXPECT_LT(peakOf(*clip), 32767);
    EXPECT_GT(rmsOf(*clip), 1000);
    // Starting and ending near zero keeps a clip from clicking when it begins or stops.
    EXPECT_LT(std::abs(clip->samples().front()), 100);
    EXPECT_LT(std::abs(clip->samples().back()), 100);
  }
  // The set drops duplicates, so two clips sharing a name make this count fall short.
  EXPECT_EQ(names.size(), size_t(sounds::kClipCount + 1));
}

TEST(Sounds, NoTwoClipsSoundAlike) {
  auto clips = everyClip(sounds::all());
  std::vector<Signature> sigs;
  for (const ClipPtr& clip : clips) sigs.push_back(signatureOf(*clip));
  for (size_t a = 0; a < clips.size(); ++a) {
    for (size_t b = a + 1; b < clips.size(); ++b) {
      EXPECT_TRUE(clearlyDistinct(sigs[a], sigs[b])) << clips[a]->name << " vs " << clips[b]->name;
    }
  }
}

TEST(Sounds, SignatureTellsApartWhatIsDifferent) {
  // The distinctness check must not be blind: a clip is like itself, and
  // unlike a copy played four times as fast.
  const AudioClip& steps = *sounds::all().clips[sounds::kFootsteps];
  AudioClip faster = steps;
  for (size_t i = 0; i < faster.samples().size(); ++i) {
    // Past a quarter of the clip the index is clamped and the last sample repeats. The copy keeps
    // its length, so only timbre or envelope can tell it apart.
    faster.samples()[i] = steps.samples()[std::min(steps.samples().size() - 1, i * 4)];
  }
  EXPECT_FALSE(clearlyDistinct(signatureOf(steps), signatureOf(steps)));
  EXPECT_TRUE(clearlyDistinct(signatureOf(steps), signatureOf(faster)));
}

TEST(Sounds, FootstepsLoopWithoutClick) {
  const AudioClip& steps = *sounds::all().clips[sounds::kFootsteps];
  EXPECT_GE(steps.duration(), 0.4);
  EXPECT_LE(steps.duration(), 0.6);
  // Across the seam the wave must move no more than between neighbours
  // in a quiet passage.
  const size_t edge = 50;
  for (size_t i = 0; i < edge; ++i) {
    EXPECT_LT(std::abs(steps.samples()[i]), 200) << "sample " << i;
    EXPECT_LT(std::abs(steps.samples()[steps.samples().size() - 1 - i]), 200) << "from end " << i;
  }
}

TEST(Sounds, BuildingTwiceGivesTheSameSamples) {
  sounds::Sounds again = sounds::build();
  auto first = everyClip(sounds::all());
  auto second = everyClip(again);
  for (size_t i = 0; i < first.size(); ++i) {
    // Different pointers prove that build() made new clips; otherwise the comparisons below would
    // set a clip against itself.
    EXPECT_NE(first[i], second[i]);
    EXPECT_EQ(first[i]->name, second[i]->name);
    EXPECT_EQ(first[i]->length(), second[i]->length()) << first[i]->name << ": the length known before it is made";
    EXPECT_TRUE(first[i]->samples() == second[i]->samples()) << first[i]->name;
  }
}

// Counts changes of sign, with zero taken as positive. A plain wave crosses twice per cycle, so
// 441 Hz over one second gives about 882.
int zeroCrossings(const engine::synth::Signal& s) {
  int n = 0;
  for (size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
  return n;
}

TEST(Synth, EveryWaveHasItsPitchAndStaysInRange) {
  using engine::synth::Wave;
  for (Wave w : {Wave::Sine, Wave::Square, Wave::Triangle, Wave::Saw}) {
    auto s = engine::synth::tone({.wave = w, .seconds = 1, .hz = {441}});
    SCOPED_TRACE(int(w));
    EXPECT_NEAR(zeroCrossings(s), 882, 4);
    EXPECT_LE(engine::synth::peak(s), 1.15);
    EXPECT_GE(engine::synth::peak(s), 0.9);
  }
}

TEST(Synth, SweepEndsAtItsTargetPitch) {
  auto s = engine::synth::tone({.seconds = 1, .hz = {200, 2000}});
  // Takes 2205 samples as a tenth of a second: crossings times ten are crossings per second, and
  // half of that is hertz.
  engine::synth::Signal head(s.begin(), s.begin() + 2205), tail(s.end() - 2205, s.end());
  EXPECT_NEAR(zeroCrossings(head) * 10 / 2.0, 200, 20);
  // The pitch rises by equal ratios, tenfold in a second, so the middle of the last tenth lies at
  // 2000 / 10^0.05, about 1782 Hz, not at 2000.
  EXPECT_NEAR(zeroCrossings(tail) * 10 / 2.0, 2000 / std::pow(10.0, 0.05), 120);
}

TEST(Synth, FiltersPassTheirBandAndCutTheOther) {
  using namespace engine::synth;
  Signal low = tone({.seconds = 0.5, .hz = {100}});
  Signal high = tone({.seconds = 0.5, .hz = {8000}});
  EXPECT_GT(peak(lowPass(low, 1000)), 0.9);
  EXPECT_LT(peak(lowPass(high, 1000)), 0.25);
  EXPECT_LT(peak(highPass(low, 1000)), 0.15);
  EXPECT_GT(peak(highPass(high, 1000)), 0.85);
  EXPECT_GT(peak(resonate(tone({.seconds = 0.5, .hz = {700}}), 700, 8)), 0.9);
  EXPECT_LT(peak(resonate(high, 700, 8)), 0.05);
}

TEST(Synth, NoiseDependsOnlyOnItsSeed) {
  using engine::synth::whiteNoise;
  EXPECT_EQ(whiteNoise(0.1, 5), whiteNoise(0.1, 5));
  EXPECT_NE(whiteNoise(0.1, 5), whiteNoise(0.1, 6));
  auto n = whiteNoise(1, 9);
  double mean = 0;
  for (float v : n) mean += v;
  EXPECT_NEAR(mean / double(n.size()), 0, 0.02);
  EXPECT_LE(engine::synth::peak(n), 1.0);
}

TEST(Synth, NormaliseHitsThePeakAndToClipRounds) {
  using namespace engine::synth;
  // The second tone starts at 0.05 s and lasts 0.1 s, which makes the mix 0.15 s long.
  Signal s = normalise(mix({{tone({.seconds = 0.1})}, {tone({.seconds = 0.1}), 0.05, 1}}), 0.5);
  EXPECT_NEAR(peak(s), 0.5, 1e-6);
  EXPECT_EQ(s.size(), size_t(samplesFor(0.15)));
  ClipPtr clip = toClip("x", s);
  EXPECT_EQ(clip->samples().size(), s.size());
  // 0.5 * 32767 is 16383.5, which rounds to 16384; cutting off the fraction would give 16383.
  EXPECT_EQ(peakOf(*clip), int(std::lround(0.5 * 32767)));
}

// A clip whose samples say when they are made.
ClipPtr countingClip(int& made, double seconds = 0.5) {
  // The counter is captured by reference and must outlive the clip; the length is captured by
  // value.
  return engine::synth::lazyClip("counted", seconds, [&made, seconds] {
    ++made;
    return engine::synth::tone({.seconds = seconds});
  });
}

TEST(LazyClip, ASilentRunPlaysLoopsAndTimesClipsWithoutMakingThem) {
  int made = 0;
  ClipPtr clip = countingClip(made);
  engine::Engine e({}, nullptr, nullptr, nullptr);
  e.registerScene("s", 0, [&](engine::Scene& s) { s.create("emitter").add<engine::AudioSource>().clip = clip; });
  e.loadSceneNow("s");
  auto& source = *e.scene().find("emitter")->get<engine::AudioSource>();
  source.setLoop(true);
  source.play();
  // The playing position after each frame is 0, 0.3, 0.45 and 0.55 s, so the clip is still heard
  // at the third and over at the fourth.
  e.frame(0.3);  // the first frame is time zero
  e.frame(0.3);
  EXPECT_TRUE(source.isPlaying());
  source.setLoop(false);  // the pass ends at 0.5 s
  e.frame(0.15);
  EXPECT_TRUE(source.isPlaying());
  e.frame(0.1);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_NEAR(clip->duration(), 0.5, 1e-4);
  EXPECT_EQ(made, 0);
  EXPECT_FALSE(clip->made());
}

TEST(LazyClip, MadeOnceOnFirstUseAndFittedToItsLength) {
  int made = 0;
  ClipPtr clip = engine::synth::lazyClip("short", 0.1, [&made] {
    ++made;
    return engine::synth::tone({.seconds = 0.3});  // longer than it says
  });
  std::vector<std::thread> readers;
  // Four threads ask for the samples at once. The counter is a plain int, so making the clip has
  // to be guarded within the clip itself; made is read only after the joins.
  for (int i = 0; i < 4; ++i) readers.emplace_back([&] { EXPECT_EQ(clip->samples().size(), clip->length()); });
  for (auto& t : readers) t.join();
  EXPECT_EQ(made, 1);
  EXPECT_EQ(clip->length(), size_t(engine::synth::samplesFor(0.1)));
  EXPECT_TRUE(clip->made());
}

// ---- SDL_mixer backend --------------------------------------------------

class SdlMixerAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to be set before the device is opened, since SDL picks its driver then.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    audio = engine::SdlMixerAudio::open();
    if (!audio) GTEST_SKIP() << "no audio device here: " << SDL_GetError();
  }
  std::unique_ptr<engine::SdlMixerAudio> audio;
  ClipPtr steps = sounds::all().clips[sounds::kFootsteps];
  ClipPtr pickup = sounds::all().clips[sounds::kPickup];
};

TEST_F(SdlMixerAudioTest, PlaysStopsAndIgnoresStaleVoices) {
  EXPECT_EQ(audio->play(nullptr, false), -1);
  int first = audio->play(steps, true);
  ASSERT_GE(first, 0);
  EXPECT_TRUE(audio->isPlaying(first));
  audio->stop(first);
  EXPECT_FALSE(audio->isPlaying(first));

  // The freed channel is handed out again, under a new id.
  int second = audio->play(pickup, true);
  ASSERT_GE(second, 0);
  EXPECT_NE(second, first);
  audio->stop(first);
  audio->endLoop(first, 0);
  EXPECT_TRUE(audio->isPlaying(second));
  EXPECT_FALSE(audio->isPlaying(first));
  audio->stop(second);
  EXPECT_FALSE(audio->isPlaying(second));
}

TEST_F(SdlMixerAudioTest, RefusesWhenEveryChannelIsBusy) {
  std::set<int> voices;
  for (int i = 0; i < engine::SdlMixerAudio::kChannels; ++i)
    voices.insert(audio->play(steps, true));
  // A set holds each id once, so this size means that every channel got an id of its own.
  EXPECT_EQ(voices.size(), size_t(engine::SdlMixerAudio::kChannels));
  EXPECT_EQ(voices.count(-1), 0u);
  EXPECT_EQ(audio->play(pickup, false), -1);
  audio->stop(*voices.begin());
  EXPECT_GE(audio->play(pickup, false), 0);
}

TEST_F(SdlMixerAudioTest, PlayingAClipMakesItsSamples) {
  int made = 0;
  ClipPtr clip = countingClip(made);
  int voice = audio->play(clip, false);
  EXPECT_GE(voice, 0);
  EXPECT_EQ(made, 1);
  audio->stop(voice);
  audio->play(clip, false);
  EXPECT_EQ(made, 1) << "converted once, then cached";
}

TEST_F(SdlMixerAudioTest, EndLoopLetsThePassFinish) {
  int voice = audio->play(steps, true);
  ASSERT_GE(voice, 0);
  audio->endLoop(voice, 0.1);
  EXPECT_TRUE(audio->isPlaying(voice));
  // The limit is far above the 0.6 s that the footsteps may last, and it turns a loop that never
  // ends into a failure rather than a hang.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (audio->isPlaying(voice) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(audio->isPlaying(voice));
}

}  // namespace
