// The settings file: what it sets, what it refuses and how it says so.
#include "app/Config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TempDir.h"

namespace {

using game::parseSettings;

TEST(Config, EveryKeyLandsWhereItBelongsAndTheRestKeepsItsDefault) {
  // Some entries are left out on purpose, such as simpleList.ios and admob.banner.android, to show
  // what happens to a key that is not mentioned.
  const auto r = parseSettings(R"({
    "weightedList": {"android": "https://a.example/w.txt", "ios": "https://i.example/w.txt"},
    "simpleList": {"android": "https://a.example/s.txt"},
    "ownStoreLink": {"android": "market://details?id=x", "ios": "itms-apps://itunes.apple.com/app/id1"},
    "admob": {"interstitial": {"android": "ai", "ios": "ii"}, "banner": {"ios": "ib"}},
    "max": {"sdkKey": "KEY_1-2", "interstitial": {"android": "abcdef0123456789", "ios": ""}},
    "caFile": "/etc/ca.pem"})");
  ASSERT_TRUE(r.settings) << r.error;
  const game::Settings& s = *r.settings;
  // Untouched keys are compared with a default-built Settings, so changing a default does not
  // break the test.
  const game::Settings defaults;
  EXPECT_EQ(s.ads.promo.weightedList.android, "https://a.example/w.txt");
  EXPECT_EQ(s.ads.promo.weightedList.ios, "https://i.example/w.txt");
  EXPECT_EQ(s.ads.promo.simpleList.android, "https://a.example/s.txt");
  EXPECT_EQ(s.ads.promo.simpleList.ios, "");
  EXPECT_EQ(s.ads.promo.ownStoreLink.android, "market://details?id=x");
  EXPECT_EQ(s.ads.promo.ownStoreLink.ios, "itms-apps://itunes.apple.com/app/id1");
  EXPECT_EQ(s.ads.admob.interstitial.android, "ai");
  EXPECT_EQ(s.ads.admob.interstitial.ios, "ii");
  // Only the iOS banner id was given. Its Android neighbour keeps the default, so an object in the
  // file does not replace the whole group.
  EXPECT_EQ(s.ads.admob.banner.android, defaults.ads.admob.banner.android);
  EXPECT_EQ(s.ads.admob.banner.ios, "ib");
  EXPECT_EQ(s.ads.max.sdkKey, "KEY_1-2");
  EXPECT_EQ(s.ads.max.interstitial.android, "abcdef0123456789");
  // An empty string is an accepted value here, not an error.
  EXPECT_EQ(s.ads.max.interstitial.ios, "");
  EXPECT_EQ(s.caFile, "/etc/ca.pem");
  // No key is required: an empty object is valid and leaves the defaults in place.
  ASSERT_TRUE(parseSettings("{}").settings);
  EXPECT_EQ(parseSettings("{}").settings->ads.max.sdkKey, defaults.ads.max.sdkKey);
}

TEST(Config, MalformedSettingsAreRefusedWithWhatAndWhere) {
  // The cases cover broken JSON (a raw 0xff byte included), a root that is not an object, unknown
  // keys, wrong types, links with a refused scheme, and ids holding a space or line break. Nested
  // keys are reported by their dotted path, and "weightedlist" shows that case matters.
  const struct {
    const char* json;
    const char* says;
  } cases[] = {
      {"", "not valid JSON"},
      {"{\"caFile\": \"x\"", "not valid JSON"},
      {"{\"caFile\": \"\xff\"}", "not valid JSON"},
      {"[]", "one JSON object"},
      {"\"text\"", "one JSON object"},
      {"{\"weightedlist\": {}}", "unknown key 'weightedlist'"},
      {"{\"admob\": {\"interstitial\": {\"windows\": \"x\"}}}", "unknown key 'admob.interstitial.windows'"},
      {"{\"max\": {\"sdkKey\": 12}}", "'max.sdkKey' must be a string"},
      {"{\"caFile\": null}", "'caFile' must be a string"},
      {"{\"admob\": \"ca-app-pub\"}", "'admob' must be an object"},
      {"{\"weightedList\": {\"android\": [\"https://a\"]}}", "'weightedList.android' must be a string"},
      {"{\"weightedList\": {\"android\": \"http://a.example/w.txt\"}}", "'weightedList.android' must be an https://"},
      {"{\"simpleList\": {\"ios\": \"file:///etc/passwd\"}}", "'simpleList.ios' must be an https://"},
      {"{\"ownStoreLink\": {\"android\": \"javascript:alert(1)\"}}", "'ownStoreLink.android' must be an https://"},
      {"{\"ownStoreLink\": {\"ios\": \"http://example.org\"}}", "'ownStoreLink.ios' must be an https://"},
      {"{\"max\": {\"interstitial\": {\"android\": \"ab cd\"}}}", "'max.interstitial.android' must not contain"},
      {"{\"admob\": {\"banner\": {\"ios\": \"a\\nb\"}}}", "'admob.banner.ios' must not contain"},
  };
  for (const auto& c : cases) {
    const auto r = parseSettings(c.json);
    EXPECT_FALSE(r.settings) << c.json;
    // Only a fragment is looked for, so the wording around it may change.
    EXPECT_NE(r.error.find(c.says), std::string::npos) << c.json << " -> " << r.error;
  }
}

TEST(Config, AFileNamesItselfInEveryErrorAndFindsItsAuthorityBesideIt) {
  testsupport::TempDir dir;
  // The stream is closed before the path is returned, so loadSettings reads the complete file.
  auto write = [&](const std::string& name, const std::string& text) {
    std::ofstream(dir.file(name)) << text;
    return dir.file(name);
  };
  const std::string broken = write("broken.json", "{\"max\": 3}");
  // loadSettings puts the path in front of the message that parseSettings gives for the same
  // fault.
  EXPECT_EQ(game::loadSettings(broken).error, "config " + broken + ": 'max' must be an object");
  const std::string missing = dir.file("nowhere.json");
  EXPECT_NE(game::loadSettings(missing).error.find("config " + missing + ": cannot read"), std::string::npos);
  const std::string noCa = write("noca.json", "{\"caFile\": \"ca.pem\"}");
  // A relative caFile is resolved against the settings file's directory, and the message shows the
  // resulting path.
  EXPECT_NE(game::loadSettings(noCa).error.find("caFile '" + dir.file("ca.pem") + "' cannot be read"),
            std::string::npos);
  // The same settings load once the file exists. One header line is enough, so loading checks that
  // the file can be read and not that it holds a complete certificate.
  write("ca.pem", "-----BEGIN CERTIFICATE-----\n");
  const auto found = game::loadSettings(noCa);
  ASSERT_TRUE(found.settings) << found.error;
  // Compared as paths, so a doubled separator would not count as a difference.
  EXPECT_EQ(std::filesystem::path(found.settings->caFile), std::filesystem::path(dir.file("ca.pem")));
  // Well-formed JSON of just over 2 MiB, so the size limit is what has to refuse it, before the
  // odd caFile value is reported.
  const std::string huge = write("huge.json", "{\"caFile\": \"" + std::string(2 * 1024 * 1024, 'a') + "\"}");
  EXPECT_NE(game::loadSettings(huge).error.find("larger than 1 MiB"), std::string::npos);
}

}  // namespace
