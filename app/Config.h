#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "ads/AdSettings.h"

namespace game {

// Everything a settings file (--config) can set; every key is optional and
// the built-in defaults stand for what it leaves out.
struct Settings {
  AdSettings ads;
  std::string caFile;  // an extra trusted authority for HTTPS; empty: the system's only
};

struct SettingsResult {
  std::optional<Settings> settings;  // empty: `error` says why
  std::string error;
};

// Reads the JSON text over the defaults. Unknown keys, values that are not
// strings, list addresses that are not https, store links that may not be
// opened and ids with spaces are all refused with what and where.
SettingsResult parseSettings(std::string_view json);
// The same from a file, with the file's name in every error; a relative
// caFile is taken from the file's folder and must be readable.
SettingsResult loadSettings(const std::string& path);

// The keys and an example, for --help.
std::string settingsHelp();

}  // namespace game
