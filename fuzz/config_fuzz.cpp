// The settings file is read from disk as given: any bytes must come back as
// settings that keep the file's rules, or as a message.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/Config.h"

namespace {

void require(bool holds) {
  if (!holds) __builtin_trap();
}

bool emptyOrHttps(const std::string& address) {
  if (address.empty()) return true;
  std::string scheme = address.substr(0, 8);
  // tolower is undefined for negative values, which a plain char above 0x7f may have.
  for (char& c : scheme) c = char(std::tolower(static_cast<unsigned char>(c)));
  return scheme == "https://";
}

bool plainWord(const std::string& id) {
  // Refuses spaces, control characters and DEL; an empty id and bytes from 0x80 up pass.
  for (char c : id)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const game::SettingsResult r = game::parseSettings(std::string_view(reinterpret_cast<const char*>(data), size));
  // Exactly one of settings and message must come back: both together or neither is a failure.
  require(r.settings.has_value() == r.error.empty());
  if (!r.settings) return 0;
  const game::AdSettings& ads = r.settings->ads;
  for (const game::PerPlatform* list : {&ads.promo.weightedList, &ads.promo.simpleList})
    require(emptyOrHttps(list->android) && emptyOrHttps(list->ios));
  for (const std::string* id : {&ads.admob.interstitial.android, &ads.admob.interstitial.ios, &ads.admob.banner.android,
                                &ads.admob.banner.ios, &ads.max.sdkKey, &ads.max.interstitial.android,
                                &ads.max.interstitial.ios})
    require(plainWord(*id));
  return 0;
}
