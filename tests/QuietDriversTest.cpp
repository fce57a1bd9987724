// The driver lists SDL is steered by where a driver could only fail loudly:
// SDL's own order, less the loud ones and those it takes only by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/QuietDrivers.h"

namespace {

struct ListCase {
  const char* name;
  std::vector<std::string> drivers;  // as SDL lists them
  std::vector<std::string> leftOut;
  const char* expected;
};

const ListCase kCases[] = {
    {"NoSoundCard",
     {"pulseaudio", "alsa", "sndio", "pipewire", "dsp", "disk", "dummy"},
     {"alsa", "sndio"},
     "pulseaudio,pipewire,dsp"},
    {"NoWaylandRuntimeFolder",
     {"x11", "wayland", "KMSDRM", "offscreen", "dummy", "evdev"},
     {"wayland"},
     "x11,KMSDRM,offscreen"},
    {"NothingLeftOutStillNeverNamesTheFileWriter", {"alsa", "disk"}, {}, "alsa"},
    {"NothingLeft", {"alsa"}, {"alsa"}, ""},
};

TEST(QuietDrivers, ListsSdlsOrderLessTheLoudAndTheAskedForOnly) {
  for (const ListCase& c : kCases) EXPECT_EQ(engine::driverListWithout(c.drivers, c.leftOut), c.expected) << c.name;
}

}  // namespace
