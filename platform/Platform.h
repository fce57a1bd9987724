#pragma once

namespace engine {

// The running platform; desktop and headless builds are Other, where no
// phone service (ads, store pages) is ever called.
enum class Platform { Android, IPhone, Other };

// As the command line and the dump spell it.
inline const char* platformName(Platform p) {
  return p == Platform::Android ? "android" : p == Platform::IPhone ? "ios" : "other";
}

}  // namespace engine
