/*
 * Makes clip samples on first use and tracks playback by time. A source hands its clip to the
 * engine's audio backend and keeps the returned voice, but it works out whether it is playing from
 * start and end times on the unscaled clock, so a silent backend gives the same answer.
 */
#include "platform/Audio.h"

#include <cmath>

#include "platform/Engine.h"

namespace engine {

// length_ is declared before samples_, so the size is read before the vector is moved from.
AudioClip::AudioClip(std::string n, int rate, std::vector<int16_t> samples)
    : name(std::move(n)), sampleRate(rate), length_(samples.size()), samples_(std::move(samples)), made_(true) {}

AudioClip::AudioClip(std::string n, int rate, size_t length, Maker make)
    : name(std::move(n)), sampleRate(rate), length_(length), make_(std::move(make)) {}

AudioClip::AudioClip(const AudioClip& o)
    : name(o.name), sampleRate(o.sampleRate), length_(o.length_), samples_(o.samples()), made_(true) {}

const std::vector<int16_t>& AudioClip::samples() const {
  if (!made()) {
    std::call_once(once_, [this] {
      if (make_) samples_ = make_();
      samples_.resize(length_, 0);
      make_ = nullptr;
      // Pairs with the acquire load in made(): a thread that sees true also sees the finished
      // samples.
      made_.store(true, std::memory_order_release);
    });
  }
  return samples_;
}

std::vector<int16_t>& AudioClip::samples() {
  static_cast<const AudioClip&>(*this).samples();
  return samples_;
}

int SilentAudio::play(const ClipPtr& clip, bool loop) {
  plays_.push_back({clip ? clip->name : std::string(), loop, clock});
  return nextVoice_++;
}

void AudioSource::play() {
  if (!clip) return;
  Engine& e = engine();
  if (voice_ >= 0) e.audio().stop(voice_);
  voice_ = e.audio().play(clip, loop);
  e.noteClipStarted(clip);
  startedAt_ = e.time().unscaledTime;
  endsAt_ = loop ? -1 : startedAt_ + clip->duration();
}

void AudioSource::stop() {
  if (voice_ >= 0) engine().audio().stop(voice_);
  voice_ = -1;
  endsAt_ = 0;
  startedAt_ = 0;
}

bool AudioSource::isPlaying() const {
  if (!clip || (endsAt_ == 0 && startedAt_ == 0)) return false;
  if (endsAt_ < 0) return true;
  return engine().time().unscaledTime < endsAt_;
}

void AudioSource::setLoop(bool on) {
  if (on == loop) return;
  loop = on;
  if (!isPlaying() || !clip) return;
  double now = engine().time().unscaledTime;
  if (!on) {
    // The current pass plays to its end, then the sound stops.
    double d = clip->duration();
    // A 2 s clip started at 10 and unlooped at 15 is in pass 3, so it ends at 16 with 1 s left.
    double passes = d > 0 ? std::ceil((now - startedAt_) / d) : 0;
    if (passes < 1) passes = 1;
    endsAt_ = startedAt_ + passes * d;
    if (voice_ >= 0) engine().audio().endLoop(voice_, endsAt_ - now);
  }
}

}  // namespace engine
