#pragma once

namespace engine {

// The running platform; desktop and headless builds are Other, where no
// phone service (ads, store pages) is ever called.
enum class Platform { Android, IPhone, Other };

}  // namespace engine
