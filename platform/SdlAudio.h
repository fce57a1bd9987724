#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/Audio.h"

struct Mix_Chunk;

namespace engine {

// Plays clips through SDL_mixer. Voice ids carry the channel and how many
// times that channel has been started, so an old id never stops a newer
// sound that happens to reuse its channel.
class SdlMixerAudio : public AudioBackend {
 public:
  static constexpr int kChannels = 24;

  // nullptr (after one line on stderr) when no audio device can be opened;
  // the caller then falls back to silence.
  static std::unique_ptr<SdlMixerAudio> open();
  ~SdlMixerAudio() override;
  SdlMixerAudio(const SdlMixerAudio&) = delete;
  SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

  int play(const ClipPtr& clip, bool loop) override;
  void stop(int voice) override;
  void endLoop(int voice, double secondsLeftInPass) override;
  bool isPlaying(int voice) const;

 private:
  // A clip converted to the device format; keeps the clip alive so its
  // address, the cache key, cannot be reused by another clip.
  struct Converted {
    ClipPtr clip;
    std::vector<unsigned char> pcm;
    Mix_Chunk* chunk = nullptr;
  };

  SdlMixerAudio() = default;
  Mix_Chunk* chunkFor(const ClipPtr& clip);
  int channelOf(int voice) const;  // -1 when the id is stale or invalid

  int deviceRate_ = 0;
  unsigned short deviceFormat_ = 0;
  int deviceChannels_ = 0;
  std::unordered_map<const AudioClip*, std::unique_ptr<Converted>> chunks_;
  std::vector<int> generation_ = std::vector<int>(kChannels, 0);
};

}  // namespace engine
