#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"

namespace game {

// The longest run the command line or a script may ask for: a day of game
// time. Anything longer is a typo, and would run practically for ever.
inline constexpr double kMaxRunSeconds = 24 * 60 * 60;

// What the command line asked for, with every default filled in except the
// seed, which comes from the clock at start-up when it is not given.
struct Options {
  static constexpr int kDefaultFps = 60;

  bool headless = false;
  std::optional<int> level;
  std::string scene = "Menu";
  std::optional<int64_t> frames;
  std::optional<double> seconds;
  std::optional<uint64_t> seed;
  std::string storePath;
  std::optional<std::string> scriptPath;
  std::optional<std::string> dumpTarget;  // "-": standard output
  std::optional<std::string> screenshotPath;
  int width = 1280;
  int height = 720;
  bool sizeGiven = false;  // --size was given: a window opens at that size, not the remembered one
  std::optional<int> fps;  // given: overrides the game's own frame rate
  std::optional<std::string> configPath;
  engine::Platform platform = engine::Platform::Other;  // what a desktop build is
  bool adFill = true;     // the recording ad services fill their loads
  bool realtime = false;  // headless frames paced to the wall clock
  bool autoplay = false;   // the player bot plays the level
  std::optional<std::string> recordPath;  // the bot's inputs, written as a script
  std::optional<int> exportLevel;          // --export-level N FILE: write level N to exportPath and stop
  std::string exportPath;
  std::optional<std::string> levelFilePath;  // play this level file instead of the stored level
  std::optional<std::string> provePath;      // --prove FILE: the bot proves the level file and stops
  std::optional<std::string> levelData;      // --levelData DATA: a level file packed for a page address
  std::optional<std::string> linkPath;       // --level-link FILE: print FILE packed as levelData and stop
  bool help = false;

  int framesPerSecond() const { return fps.value_or(kDefaultFps); }
};

// The parts of the process environment the defaults depend on.
struct Environment {
  std::string xdgDataHome;
  std::string home;
  static Environment fromProcess();
};

struct OptionsResult {
  std::optional<Options> options;  // empty: `error` says why
  std::string error;
};

// `args` excludes the program name.
OptionsResult parseOptions(const std::vector<std::string>& args, const Environment& env);
std::string defaultStorePath(const Environment& env);

// The short synopsis printed with every command-line error.
std::string usageText();
// Everything --help prints; the pressable names come from the scenes.
std::string helpText(const std::string& pressableNames);

// Strict text-to-number conversions: the whole text must be the number.
std::optional<int64_t> parseInteger(std::string_view text);
std::optional<uint64_t> parseUnsigned(std::string_view text);
std::optional<double> parseReal(std::string_view text);  // finite only
bool endsWithPng(std::string_view path);

}  // namespace game
