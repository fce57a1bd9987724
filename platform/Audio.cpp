#include "platform/Audio.h"

#include <cmath>

#include "platform/Engine.h"

namespace engine {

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
    double passes = d > 0 ? std::ceil((now - startedAt_) / d) : 0;
    if (passes < 1) passes = 1;
    endsAt_ = startedAt_ + passes * d;
    if (voice_ >= 0) engine().audio().endLoop(voice_, endsAt_ - now);
  }
}

}  // namespace engine
