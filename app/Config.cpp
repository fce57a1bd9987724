/*
 * Turns a JSON settings text into a Settings value by walking its nested objects and matching each
 * dotted path, such as admob.banner.ios, against one table of target fields and checks. The walk
 * stops at the first problem and passes its text upward, with an empty string standing for
 * success. Loading from a file wraps the same parser, puts the file's name before the problem and
 * then resolves and tests caFile. A failed result holds no settings, so a half-filled Settings
 * never reaches the caller.
 */
#include "app/Config.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "platform/Files.h"
#include "platform/Web.h"

namespace game {

namespace {

using Json = nlohmann::json;

// The message for an oversized file in loadSettings spells this limit out as 1 MiB, so change both
// together.
constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;

// Returns "" or what is wrong with a value.
using Check = std::string (*)(const std::string&);

// Used for caFile, which can only be judged once the settings file's folder is known; loadSettings
// does that.
std::string anyText(const std::string&) { return ""; }

bool isHttpsAddress(const std::string& v) {
  std::string scheme = v.substr(0, 8);
  // Taking unsigned char matters: std::tolower is undefined for the negative values a plain char
  // can hold.
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return engine::isWebUrl(v) && scheme == "https://";
}

// Empty passes, so a file may name the key and still give no address.
std::string listAddress(const std::string& v) {
  return v.empty() || isHttpsAddress(v) ? "" : "must be an https:// address";
}

std::string storeLink(const std::string& v) {
  return v.empty() || engine::isOpenableLink(v) ? "" : "must be an https://, market:// or itms-apps:// link";
}

// Ids go into the ad calls' records word by word.
std::string identifier(const std::string& v) {
  // Without the cast, bytes from 0x80 up would be negative where char is signed and count as
  // control characters, refusing non-ASCII text. An empty id passes.
  const bool plain =
      std::none_of(v.begin(), v.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; });
  return plain ? "" : "must not contain spaces or control characters";
}

// Where each key of the file lands.
struct Entry {
  const char* path;
  // A captureless lambda converts to this plain function pointer. The address it returns points
  // into the Settings passed in and lives no longer than that object.
  std::string* (*field)(Settings&);
  Check check;
};

// Groups such as admob have no row; isGroup derives them from the paths. A path must not be both a
// row and the start of another row, because apply tests for a group first and would never reach
// the row.
const Entry kEntries[] = {
    {"weightedList.android", [](Settings& s) { return &s.ads.promo.weightedList.android; }, listAddress},
    {"weightedList.ios", [](Settings& s) { return &s.ads.promo.weightedList.ios; }, listAddress},
    {"simpleList.android", [](Settings& s) { return &s.ads.promo.simpleList.android; }, listAddress},
    {"simpleList.ios", [](Settings& s) { return &s.ads.promo.simpleList.ios; }, listAddress},
    {"ownStoreLink.android", [](Settings& s) { return &s.ads.promo.ownStoreLink.android; }, storeLink},
    {"ownStoreLink.ios", [](Settings& s) { return &s.ads.promo.ownStoreLink.ios; }, storeLink},
    {"admob.interstitial.android", [](Settings& s) { return &s.ads.admob.interstitial.android; }, identifier},
    {"admob.interstitial.ios", [](Settings& s) { return &s.ads.admob.interstitial.ios; }, identifier},
    {"admob.banner.android", [](Settings& s) { return &s.ads.admob.banner.android; }, identifier},
    {"admob.banner.ios", [](Settings& s) { return &s.ads.admob.banner.ios; }, identifier},
    {"max.sdkKey", [](Settings& s) { return &s.ads.max.sdkKey; }, identifier},
    {"max.interstitial.android", [](Settings& s) { return &s.ads.max.interstitial.android; }, identifier},
    {"max.interstitial.ios", [](Settings& s) { return &s.ads.max.interstitial.ios; }, identifier},
    {"caFile", [](Settings& s) { return &s.caFile; }, anyText},
};

const Entry* entryAt(const std::string& path) {
  for (const Entry& e : kEntries)
    if (path == e.path) return &e;
  return nullptr;
}

// The added dot makes whole names match: "max" is a group because of "max.sdkKey", while "ma" is
// not.
bool isGroup(const std::string& path) {
  return std::any_of(std::begin(kEntries), std::end(kEntries),
                     [&](const Entry& e) { return std::string_view(e.path).starts_with(path + "."); });
}

// Walks one object of the file; returns "" or the first problem.
std::string apply(const Json& object, const std::string& prefix, Settings& out) {
  for (const auto& [key, value] : object.items()) {
    // Inside admob, the key banner gives "admob.banner", and one level deeper ios gives
    // "admob.banner.ios", which is a row of the table.
    const std::string path = prefix.empty() ? key : prefix + "." + key;
    if (isGroup(path)) {
      if (!value.is_object()) return "'" + path + "' must be an object";
      if (std::string problem = apply(value, path, out); !problem.empty()) return problem;
      continue;
    }
    const Entry* entry = entryAt(path);
    if (!entry) return "unknown key '" + path + "'";
    // Must come before the get below, which throws on another type; parseSettings calls apply
    // outside its try block.
    if (!value.is_string()) return "'" + path + "' must be a string";
    const std::string text = value.get<std::string>();
    // The check runs before the store, so a refused text is never written. Its message completes
    // the sentence begun with the quoted path.
    if (std::string problem = entry->check(text); !problem.empty()) return "'" + path + "' " + problem;
    *entry->field(out) = text;
  }
  return "";
}

// nlohmann's messages start with "[json.exception.parse_error.101] "; the rest is what a person wants.
std::string plainMessage(const std::string& what) {
  // A message without the mark is returned whole; otherwise the 2 skips the bracket and the space.
  const size_t close = what.find("] ");
  return close == std::string::npos ? what : what.substr(close + 2);
}

}  // namespace

SettingsResult parseSettings(std::string_view json) {
  Json doc;
  try {
    doc = Json::parse(json.begin(), json.end());
  } catch (const Json::exception& e) {
    return {std::nullopt, "not valid JSON: " + plainMessage(e.what())};
  }
  // An array is valid JSON too, and an empty one would otherwise pass as settings that change
  // nothing.
  if (!doc.is_object()) return {std::nullopt, "the settings must be one JSON object"};
  // Starts from the defaults and apply overwrites only the keys present, so "{}" yields the
  // defaults unchanged.
  Settings settings;
  if (std::string problem = apply(doc, "", settings); !problem.empty()) return {std::nullopt, problem};
  return {settings, ""};
}

SettingsResult loadSettings(const std::string& path) {
  namespace fs = std::filesystem;
  auto failed = [&](const std::string& why) { return SettingsResult{std::nullopt, "config " + path + ": " + why}; };
  const engine::SmallFile file = engine::readSmallFile(path, kMaxFileBytes);
  if (file.tooLarge) return failed("larger than 1 MiB; a settings file is a few lines");
  if (!file.problem.empty()) return failed(file.problem);
  SettingsResult result = parseSettings(file.text);
  if (!result.settings) return failed(result.error);
  // A reference into the result, so the path resolved below is the one the caller receives.
  std::string& ca = result.settings->caFile;
  // With the file conf/game.json, "ca.pem" becomes "conf/ca.pem". An absolute path is left as it
  // is, and so is an empty one, which asks for no extra authority.
  if (!ca.empty() && fs::path(ca).is_relative()) ca = (fs::path(path).parent_path() / ca).string();
  // Checked before it is opened: a FIFO would hold the start for ever.
  if (std::string kind = engine::nonRegularKind(ca); !ca.empty() && !kind.empty())
    return failed("caFile '" + ca + "' is " + kind + ", not a regular file");
  // Opening the file only proves that it can be read; its contents are not looked at here.
  if (!ca.empty() && !std::ifstream(ca).good()) return failed("caFile '" + ca + "' cannot be read");
  return result;
}

// Written by hand apart from kEntries, so a new row there needs its line here.
std::string settingsHelp() {
  return "Settings (--config FILE): one JSON object; every key is optional, the built-in defaults stand\n"
         "for the rest (no list addresses: the cross-promotion panels fetch nothing).\n"
         "  weightedList, simpleList  {\"android\":URL,\"ios\":URL}  the panels' lists (https:// only)\n"
         "  ownStoreLink              {\"android\":URL,\"ios\":URL}  this game's store page (https://, market://,\n"
         "                            itms-apps://), skipped by the panels\n"
         "  admob                     {\"interstitial\":{\"android\":ID,\"ios\":ID},\"banner\":{...}}\n"
         "  max                       {\"sdkKey\":KEY,\"interstitial\":{\"android\":ID,\"ios\":ID}}\n"
         "  caFile                    PATH of one more trusted HTTPS authority (PEM), relative to the file\n"
         "Example:\n"
         "  {\"weightedList\":{\"android\":\"https://example.org/promo.txt\"},\n"
         "   \"ownStoreLink\":{\"android\":\"market://details?id=org.example.luckystick\"}}\n"
         "A malformed file stops the program with its name and the problem (exit 2).\n";
}

}  // namespace game
