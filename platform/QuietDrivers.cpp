#include "platform/QuietDrivers.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <filesystem>
#include <string_view>

namespace engine {

namespace {

// Named, these would be chosen as readily as real ones: the disk driver
// writes the sound to a file, the dummy ones show and play nothing.
constexpr std::string_view kOnlyWhenAsked[] = {"disk", "dummy", "evdev"};

bool set(const char* variable) {
  const char* value = SDL_getenv(variable);
  return value && *value;
}

bool hasSoundCard() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", ec))
    if (entry.path().filename().string().starts_with("pcm")) return true;
  return false;
}

bool waylandCanLook() {
  const char* display = SDL_getenv("WAYLAND_DISPLAY");
  if (display && *display == '/') return true;  // a full path needs no runtime folder
  const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
  std::error_code ec;
  return runtime && *runtime && std::filesystem::is_directory(runtime, ec);
}

template <class Name>
std::vector<std::string> drivers(int count, Name name) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.emplace_back(name(i));
  return out;
}

}  // namespace

std::string driverListWithout(const std::vector<std::string>& all, const std::vector<std::string>& leftOut) {
  std::string list;
  for (const std::string& d : all) {
    const bool skipped = std::find(leftOut.begin(), leftOut.end(), d) != leftOut.end() ||
                         std::find(std::begin(kOnlyWhenAsked), std::end(kOnlyWhenAsked), d) != std::end(kOnlyWhenAsked);
    if (!skipped) list += (list.empty() ? "" : ",") + d;
  }
  return list;
}

void preferQuietVideoDrivers() {
  if (set("SDL_VIDEODRIVER") || waylandCanLook()) return;
  const auto all = drivers(SDL_GetNumVideoDrivers(), SDL_GetVideoDriver);
  SDL_SetHint(SDL_HINT_VIDEODRIVER, driverListWithout(all, {"wayland"}).c_str());
}

bool preferQuietAudioDrivers() {
  if (set("SDL_AUDIODRIVER") || hasSoundCard()) return false;
  const auto all = drivers(SDL_GetNumAudioDrivers(), SDL_GetAudioDriver);
  // sndio plays through ALSA here, as loudly, unless it is sent elsewhere.
  const std::vector<std::string> cardless =
      set("AUDIODEVICE") ? std::vector<std::string>{"alsa"} : std::vector<std::string>{"alsa", "sndio"};
  SDL_SetHint(SDL_HINT_AUDIODRIVER, driverListWithout(all, cardless).c_str());
  return true;
}

}  // namespace engine
