/*
 * Clips are converted once to the format the device granted, cached by clip address, and started
 * on SDL_mixer channels. play() hands back a voice id; stop(), endLoop() and isPlaying() turn it
 * back into a channel through channelOf(), and do nothing (or answer false) once that channel has
 * been started again. open() reads the device format before handing the object out, because
 * chunkFor() converts to it.
 */
#include "platform/SdlAudio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/QuietDrivers.h"

namespace engine {

namespace {

constexpr int kDeviceRate = 22050;
constexpr int kDeviceChannels = 2;
constexpr int kBufferFrames = 1024;  // short enough for snappy effects
// Keeps voice ids inside an int: with 24 channels the limit is 89478485, so the largest id is
// 89478484 * 24 + 23 = 2147483639.
constexpr int kGenerationLimit = INT_MAX / SdlMixerAudio::kChannels;

std::unique_ptr<SdlMixerAudio> fail(const char* what, bool noSoundCard) {
  if (noSoundCard)
    std::fprintf(stderr, "Sound is off: no sound card or sound server was found\n");
  else
    std::fprintf(stderr, "Sound is off: %s: %s\n", what, SDL_GetError());
  return nullptr;
}

}  // namespace

std::unique_ptr<SdlMixerAudio> SdlMixerAudio::open() {
  const bool noSoundCard = preferQuietAudioDrivers();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail("no audio driver", noSoundCard);
  if (Mix_OpenAudio(kDeviceRate, AUDIO_S16SYS, kDeviceChannels, kBufferFrames) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return fail("no audio device", noSoundCard);
  }
  Mix_AllocateChannels(kChannels);
  std::unique_ptr<SdlMixerAudio> audio(new SdlMixerAudio());
  // The device may have granted a different rate or channel count.
  Mix_QuerySpec(&audio->deviceRate_, &audio->deviceFormat_, &audio->deviceChannels_);
  return audio;
}

SdlMixerAudio::~SdlMixerAudio() {
  // The chunks point into the pcm buffers of their entries, so playback stops and the chunks go
  // before clear() frees that memory.
  Mix_HaltChannel(-1);
  for (auto& entry : chunks_) Mix_FreeChunk(entry.second->chunk);
  chunks_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerAudio::chunkFor(const ClipPtr& clip) {
  if (auto found = chunks_.find(clip.get()); found != chunks_.end()) return found->second->chunk;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip->sampleRate, deviceFormat_,
                        Uint8(deviceChannels_), deviceRate_) < 0) {
    return nullptr;
  }
  auto entry = std::make_unique<Converted>();
  entry->clip = clip;
  const std::vector<int16_t>& samples = clip->samples();  // made now if not yet
  cvt.len = int(samples.size() * sizeof(int16_t));
  // The conversion works in place, so the buffer needs room for len * len_mult bytes. From mono to
  // stereo at the same rate and sample size, 2000 bytes end up as 4000.
  entry->pcm.resize(size_t(cvt.len) * size_t(std::max(1, cvt.len_mult)));
  std::memcpy(entry->pcm.data(), samples.data(), size_t(cvt.len));
  cvt.buf = entry->pcm.data();
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return nullptr;
  entry->pcm.resize(size_t(cvt.needed ? cvt.len_cvt : cvt.len));
  // QuickLoad does not take the buffer: it stays ours, freed with the entry.
  entry->chunk = Mix_QuickLoad_RAW(entry->pcm.data(), Uint32(entry->pcm.size()));
  if (!entry->chunk) return nullptr;
  // Moving the entry moves only the pointer to it; the pcm buffer the chunk refers to stays where
  // it is.
  return chunks_.emplace(clip.get(), std::move(entry)).first->second->chunk;
}

int SdlMixerAudio::channelOf(int voice) const {
  if (voice < 0) return -1;
  // Voice 53 is channel 5 in generation 2 (2 * 24 + 5), and is stale once generation_[5] is no
  // longer 2.
  int channel = voice % kChannels;
  return generation_[channel] == voice / kChannels ? channel : -1;
}

int SdlMixerAudio::play(const ClipPtr& clip, bool loop) {
  if (!clip || clip->length() == 0) return -1;
  Mix_Chunk* chunk = chunkFor(clip);
  if (!chunk) return -1;
  int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0) return -1;  // every channel busy
  if (channel >= kChannels) {
    Mix_HaltChannel(channel);
    return -1;
  }
  int& generation = generation_[channel];
  // Raised before the id is built, so the id of the channel's previous sound goes stale here.
  generation = (generation + 1) % kGenerationLimit;
  return generation * kChannels + channel;
}

void SdlMixerAudio::stop(int voice) {
  if (int channel = channelOf(voice); channel >= 0) Mix_HaltChannel(channel);
}

void SdlMixerAudio::endLoop(int voice, double secondsLeftInPass) {
  int channel = channelOf(voice);
  if (channel < 0) return;
  int ms = int(std::lround(secondsLeftInPass * 1000));
  // An expiry of 0 would mean "never", so a finished pass halts at once.
  if (ms <= 0) {
    Mix_HaltChannel(channel);
  } else {
    Mix_ExpireChannel(channel, ms);
  }
}

bool SdlMixerAudio::isPlaying(int voice) const {
  int channel = channelOf(voice);
  // The generation changes only at the next start, so a finished sound still matches and the mixer
  // has to be asked.
  return channel >= 0 && Mix_Playing(channel) != 0;
}

}  // namespace engine
