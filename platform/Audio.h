#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace engine {

// A mono 16-bit clip. Its length is known from the start, but its samples
// may be made the first time they are asked for: making them takes time
// that a run which never plays the clip (a silent one) never spends.
class AudioClip {
 public:
  using Maker = std::function<std::vector<int16_t>()>;
  AudioClip(std::string name, int sampleRate, std::vector<int16_t> samples);
  // `make` runs at most once, on first use; what it gives is fitted to `length`.
  AudioClip(std::string name, int sampleRate, size_t length, Maker make);
  AudioClip(const AudioClip& other);
  AudioClip& operator=(const AudioClip&) = delete;

  std::string name;
  int sampleRate = 22050;

  size_t length() const { return length_; }
  double duration() const { return sampleRate > 0 ? double(length_) / sampleRate : 0; }
  bool made() const { return made_.load(std::memory_order_acquire); }
  // Safe to call from any thread; the first call makes them.
  const std::vector<int16_t>& samples() const;
  std::vector<int16_t>& samples();

 private:
  size_t length_ = 0;
  mutable Maker make_;
  mutable std::vector<int16_t> samples_;
  mutable std::once_flag once_;
  mutable std::atomic<bool> made_{false};
};
using ClipPtr = std::shared_ptr<const AudioClip>;

// Where sound goes. The window build plays through SDL_mixer; headless runs
// use SilentAudio, which plays nothing and records what was asked.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Starts a clip; returns a voice id (>= 0) or -1 when it cannot play.
  virtual int play(const ClipPtr& clip, bool loop) = 0;
  virtual void stop(int voice) = 0;
  // Looping switched off while playing: the current pass finishes.
  virtual void endLoop(int voice, double secondsLeftInPass) = 0;
};

struct PlayRecord {
  std::string clip;
  bool loop;
  double time;  // unscaled seconds since start
};

class SilentAudio : public AudioBackend {
 public:
  int play(const ClipPtr& clip, bool loop) override;
  void stop(int) override {}
  void endLoop(int, double) override {}
  const std::vector<PlayRecord>& plays() const { return plays_; }
  void clear() { plays_.clear(); }
  double clock = 0;  // set by the engine each frame

 private:
  std::vector<PlayRecord> plays_;
  int nextVoice_ = 0;
};

// A sound emitter on an object: a clip, play, loop, is-playing.
// Playing state follows the engine's unscaled clock, the same headless or not.
class AudioSource : public Copyable<AudioSource> {
 public:
  ClipPtr clip;
  bool loop = false;

  void play();
  void stop();
  bool isPlaying() const;
  void setLoop(bool on);

 private:
  int voice_ = -1;
  double startedAt_ = 0;
  double endsAt_ = 0;  // <0: loops until told otherwise
};

}  // namespace engine
