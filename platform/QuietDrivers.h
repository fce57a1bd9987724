#pragma once
#include <string>
#include <vector>

namespace engine {

// SDL tries its drivers in turn, and two of them fail loudly where they
// cannot work: ALSA prints a screenful of errors without a sound card, and
// Wayland's library complains about XDG_RUNTIME_DIR when it is not set. These
// steer SDL past them (unless the player named a driver), so a run's stderr
// holds only the game's own lines. Call before the subsystem starts.
void preferQuietVideoDrivers();
// True when ALSA (and sndio, which plays through it) was left out for want
// of a sound card.
bool preferQuietAudioDrivers();

// The drivers in SDL's order, less those left out and those SDL only uses
// when asked for by name, as a hint's comma-separated list.
std::string driverListWithout(const std::vector<std::string>& drivers, const std::vector<std::string>& leftOut);

}  // namespace engine
