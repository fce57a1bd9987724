/*
 * Turns the command-line arguments into an Options value or one error message, and builds the
 * usage and help texts. A single table drives both the parsing and the option list in the help:
 * each row pairs a name with a setter that checks the text and writes the field. parseOptions
 * applies the arguments in order and stops at the first problem. Only then does it check
 * combinations and fill in defaults, because these depend on the whole command line. The text
 * helpers below the table lay out the help in columns of limited width.
 */
#include "app/Options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>

#include "app/Config.h"
#include "app/Script.h"
#include "platform/InputBindings.h"
#include "platform/NumberText.h"
#include "world/LevelLayouts.h"
#include "world/WorldBounds.h"

namespace game {

namespace {

constexpr int kMinFps = 1, kMaxFps = 1000;
constexpr int kMinSide = 64, kMaxSide = 8192;
// Scene names are matched exactly, including upper and lower case.
constexpr const char* kSceneNames[] = {"Menu", "Staza1", "Editor"};
// The scene a run starts in when an option asks for a level and --scene is absent.
constexpr const char* kLevelScene = "Staza1";
constexpr size_t kHelpWidth = 100;

// Applies one option's value; returns "" or what is wrong with it.
using Apply = std::string (*)(Options&, std::string_view);
// The same for an option that takes two values.
using ApplyTwo = std::string (*)(Options&, std::string_view, std::string_view);

// A row has one of three shapes, tested by applyAll in this order: `value` null is a flag, whose
// setter gets an empty text; `applyTwo` set takes the next two arguments; otherwise `apply` gets
// one text that is not empty. `value` is also the placeholder shown in the help and in "needs a
// value" messages.
struct OptionSpec {
  const char* name;
  const char* value;  // nullptr: a flag without a value
  const char* help;
  Apply apply;
  ApplyTwo applyTwo = nullptr;  // set: the option takes two values, `apply` is unused
};

// Gives rejected values one wording: --fps 0 yields "--fps expects a whole number 1..1000, not
// '0'".
std::string expected(const char* option, const char* what, std::string_view got) {
  return std::string(option) + " expects " + what + ", not '" + std::string(got) + "'";
}

// Flag setters cannot fail; the unnamed parameter is there only to fit the Apply signature.
std::string setHeadless(Options& o, std::string_view) {
  o.headless = true;
  return "";
}

std::string setHelp(Options& o, std::string_view) {
  o.help = true;
  return "";
}

std::string setLevel(Options& o, std::string_view v) {
  auto n = parseInteger(v);
  // The range is tested on the 64-bit number, before the cast to int, so a huge value is refused
  // instead of wrapping into 1..30. The message spells the range out and has to change along with
  // kLevelCount.
  if (!n || *n < 1 || *n > kLevelCount) return expected("--level", "a level 1..30", v);
  o.level = int(*n);
  return "";
}

std::string setScene(Options& o, std::string_view v) {
  for (const char* name : kSceneNames)
    if (v == name) {
      o.scene = name;
      return "";
    }
  return expected("--scene", "Menu, Staza1 or Editor", v);
}

// Zero is accepted. The upper limit depends on the frame rate, which a later --fps may still
// change, so framesWithinLimit tests it after all arguments are applied.
std::string setFrames(Options& o, std::string_view v) {
  auto n = parseInteger(v);
  if (!n || *n < 0) return expected("--frames", "a whole number >= 0", v);
  o.frames = *n;
  return "";
}

std::string setSeconds(Options& o, std::string_view v) {
  auto s = parseReal(v);
  // Both ends are allowed: 0 and 86400 pass, 86400.5 does not.
  if (!s || *s < 0 || *s > kMaxRunSeconds) return expected("--seconds", "a number of seconds 0..86400", v);
  o.seconds = *s;
  return "";
}

// Uses the unsigned parser because seeds cover the full 64-bit range, whose upper half
// parseInteger would refuse as overflow.
std::string setSeed(Options& o, std::string_view v) {
  auto n = parseUnsigned(v);
  if (!n) return expected("--seed", "a whole number 0..18446744073709551615", v);
  o.seed = *n;
  return "";
}

// Path setters copy the text as given, without opening or checking the file. The copy matters
// because the view points into the argument list, which Options may outlive.
std::string setStore(Options& o, std::string_view v) {
  o.storePath = std::string(v);
  return "";
}

std::string setScript(Options& o, std::string_view v) {
  o.scriptPath = std::string(v);
  return "";
}

// The text "-" is stored like any other target; its meaning as standard output is not resolved
// here.
std::string setDump(Options& o, std::string_view v) {
  o.dumpTarget = std::string(v);
  return "";
}

std::string setScreenshot(Options& o, std::string_view v) {
  if (!endsWithPng(v)) return expected("--screenshot", "a file name ending in .png", v);
  o.screenshotPath = std::string(v);
  return "";
}

// Reads one side of --size; text that is not a number and a number out of range both come back
// empty, so setSize needs only one message.
std::optional<int> sideLength(std::string_view v) {
  auto n = parseInteger(v);
  if (!n || *n < kMinSide || *n > kMaxSide) return std::nullopt;
  return int(*n);
}

std::string setSize(Options& o, std::string_view v) {
  // Splits at the first 'x': "1280x720" gives 1280 and 720, while "800x600x2" leaves "600x2" for
  // the height, which is no number. The npos tests are needed because npos + 1 wraps to 0, so a
  // plain "640" would otherwise be read as both width and height.
  size_t x = v.find('x');
  auto w = x == std::string_view::npos ? std::nullopt : sideLength(v.substr(0, x));
  auto h = x == std::string_view::npos ? std::nullopt : sideLength(v.substr(x + 1));
  // Both sides are judged before either field is written, so a bad height cannot leave a new width
  // behind.
  if (!w || !h) return expected("--size", "WxH with each side 64..8192", v);
  o.width = *w;
  o.height = *h;
  // Tells an explicit 1280x720 apart from the same default size.
  o.sizeGiven = true;
  return "";
}

std::string setFps(Options& o, std::string_view v) {
  auto n = parseInteger(v);
  if (!n || *n < kMinFps || *n > kMaxFps) return expected("--fps", "a whole number 1..1000", v);
  o.fps = int(*n);
  return "";
}

std::string setConfig(Options& o, std::string_view v) {
  o.configPath = std::string(v);
  return "";
}

std::string setPlatform(Options& o, std::string_view v) {
  // The accepted spellings come from engine::platformName, but the list in the error text is
  // written by hand, so a new platform has to be added to this loop and to that text.
  for (engine::Platform p : {engine::Platform::Android, engine::Platform::IPhone, engine::Platform::Other})
    if (v == engine::platformName(p)) {
      o.platform = p;
      return "";
    }
  return expected("--platform", "android, ios or other", v);
}

std::string setAds(Options& o, std::string_view v) {
  if (v != "fill" && v != "nofill") return expected("--ads", "fill or nofill", v);
  // Only the two accepted words reach this line, so anything but "fill" means "nofill".
  o.adFill = v == "fill";
  return "";
}

std::string setRealtime(Options& o, std::string_view) {
  o.realtime = true;
  return "";
}

std::string setAutoplay(Options& o, std::string_view) {
  o.autoplay = true;
  return "";
}

std::string setRecord(Options& o, std::string_view v) {
  o.recordPath = std::string(v);
  return "";
}

// The only setter with two values. The level is checked before anything is written, so exportLevel
// and exportPath are set together or not at all.
std::string setExportLevel(Options& o, std::string_view level, std::string_view file) {
  auto n = parseInteger(level);
  if (!n || *n < 1 || *n > kLevelCount) return expected("--export-level", "a level 1..30", level);
  o.exportLevel = int(*n);
  o.exportPath = std::string(file);
  return "";
}

std::string setLevelFile(Options& o, std::string_view v) {
  o.levelFilePath = std::string(v);
  return "";
}

std::string setProve(Options& o, std::string_view v) {
  o.provePath = std::string(v);
  return "";
}

std::string setLevelData(Options& o, std::string_view v) {
  o.levelData = std::string(v);
  return "";
}

std::string setLevelLink(Options& o, std::string_view v) {
  o.linkPath = std::string(v);
  return "";
}

// The row order is the order of the list in --help. A new row is enough for an option to be parsed
// and listed there, but the synopses in usageText and helpText are separate text. A row that
// leaves out `applyTwo` must have a setter in `apply`, since applyAll calls it without a null
// test.
const OptionSpec kOptions[] = {
    {"--headless", nullptr,
     "no window and no sound device; frames of exactly 1/fps seconds, as fast as possible (play in a window "
     "needs a display)",
     setHeadless},
    {"--level", "N", "write globalLevel = N (1..30) into the store first and start in the level scene", setLevel},
    {"--scene", "Menu|Staza1|Editor", "the scene to start in (default Menu, or Staza1 with --level)", setScene},
    {"--frames", "N", "stop after N frames (at most a day's worth: 86400 x fps)", setFrames},
    {"--seconds", "S", "stop after S seconds, at most 86400 (S x fps frames, rounded); not with --frames",
     setSeconds},
    {"--seed", "N", "seed of the game's random numbers (default: from the clock)", setSeed},
    {"--store", "PATH", "the store file (default $XDG_DATA_HOME/luckystick/store.sqlite)", setStore},
    {"--script", "FILE", "run the commands in FILE (see below)", setScript},
    {"--dump", "FILE|-", "write JSON Lines snapshots to FILE, or to standard output with -", setDump},
    {"--screenshot", "FILE.png", "save the last frame as a PNG picture", setScreenshot},
    {"--size", "WxH",
     "picture size in pixels, each side 64..8192 (default 1280x720; a window opens as it last closed)", setSize},
    {"--fps", "N", "frames per second 1..1000 (default 60; overrides the game's own rate)", setFps},
    {"--config", "FILE", "settings: ad ids, cross-promotion lists, store links, caFile (see below)", setConfig},
    {"--platform", "android|ios|other", "the platform the game believes it runs on (default other)", setPlatform},
    {"--ads", "fill|nofill", "android/ios stand-in ad services: loads fill 0.5 s after asking (default) or never",
     setAds},
    {"--realtime", nullptr, "pace headless frames to the wall clock, for runs that wait on the network",
     setRealtime},
    {"--autoplay", nullptr, "the player bot plays the level (the stored one without --level) by a player's inputs",
     setAutoplay},
    {"--record", "FILE", "with --autoplay: write the bot's inputs to FILE as a script that replays the run",
     setRecord},
    {"--export-level", "N FILE", "write built-in level N (1..30) to FILE as a level file and stop", nullptr,
     setExportLevel},
    {"--level-file", "FILE",
     "play the level file FILE instead of the stored level (see Level files below)",
     setLevelFile},
    {"--prove", "FILE",
     "the bot plays the level file headless on up to three seeds; the first win becomes its proof (written "
     "into FILE); exit 1 naming where it stopped when it cannot win",
     setProve},
    {"--levelData", "DATA",
     "play a level file packed by --level-link (the page option levelData=, so a link holds a level)",
     setLevelData},
    {"--level-link", "FILE", "print the level file FILE packed as levelData=DATA, for a page address, and stop",
     setLevelLink},
    {"--help", nullptr, "show this text", setHelp},
};

// Short spellings other tools have taught every player.
constexpr std::pair<std::string_view, std::string_view> kShortNames[] = {{"-h", "--help"}};

// The reverse of the lookup in findOption, used by the help to print "-h, --help"; an empty result
// means the option has no short name.
std::string_view shortNameOf(std::string_view name) {
  for (auto [shortName, longName] : kShortNames)
    if (name == longName) return shortName;
  return {};
}

// Replaces a short name by its long one first, so "-h" and "--help" end at the same row. The
// pointer leads into the static table and stays valid; null means the name is unknown.
const OptionSpec* findOption(std::string_view name) {
  for (auto [shortName, longName] : kShortNames)
    if (name == shortName) name = longName;
  for (const auto& spec : kOptions)
    if (name == spec.name) return &spec;
  return nullptr;
}

// Applies every argument in order; returns "" or the first problem.
std::string applyAll(const std::vector<std::string>& args, Options& o, std::set<std::string>& given) {
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    std::optional<std::string_view> inlineValue;
    // Splits "--name=value" at the first '=' only, so later ones stay in the value:
    // --store=a=b.sqlite gives "a=b.sqlite". Arguments without the two dashes are left whole.
    if (size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      inlineValue = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
    }
    const OptionSpec* spec = findOption(arg);
    // `arg` has lost its "=value" part by now, so --foo=1 is reported as unknown option '--foo'.
    if (!spec) return arg.starts_with("-") ? "unknown option '" + std::string(arg) + "'"
                                           : "unexpected argument '" + std::string(arg) + "'";
    // The set holds long names, so "-h --help" counts as given twice. parseOptions later asks the
    // same set which options were present, also by long name.
    if (!given.insert(spec->name).second) return std::string(spec->name) + " is given twice";
    if (!spec->value) {
      if (inlineValue) return std::string(spec->name) + " takes no value";
      spec->apply(o, {});
      continue;
    }
    if (spec->applyTwo) {
      // The size test comes before the reads of args[i + 1] and args[i + 2], which would otherwise
      // run past the end. The inline form is refused because it can carry only one value.
      if (inlineValue || i + 2 >= args.size() || args[i + 1].starts_with("--") || args[i + 2].starts_with("--") ||
          args[i + 1].empty() || args[i + 2].empty())
        return std::string(spec->name) + " needs two values " + spec->value;
      if (std::string problem = spec->applyTwo(o, args[i + 1], args[i + 2]); !problem.empty()) return problem;
      // Skips the two values; the loop's own increment then moves past the option itself.
      i += 2;
      continue;
    }
    std::string_view value;
    // Only two dashes mark a following argument as an option. So "--dump -" works, and "--frames
    // -5" reaches the setter and gets its range message. A value that does begin with two dashes
    // can be given inline, as in --store=--x.
    if (inlineValue) {
      value = *inlineValue;
    } else {
      // A following option is a forgotten value, never a file named "--x".
      if (i + 1 >= args.size() || args[i + 1].starts_with("--"))
        return std::string(spec->name) + " needs a value " + spec->value;
      value = args[++i];
    }
    // Catches both "--store=" and an empty following argument, so the setters need not test for
    // empty text.
    if (value.empty()) return std::string(spec->name) + " needs a value " + spec->value;
    if (std::string problem = spec->apply(o, value); !problem.empty()) return problem;
  }
  return "";
}

// --frames may ask for a day of game time at the run's frame rate, no more.
std::string framesWithinLimit(const Options& o) {
  // At the default 60 frames per second the limit is 86400 x 60 = 5184000 frames. The cast comes
  // first so that the product is computed in 64 bits.
  const int64_t most = int64_t(kMaxRunSeconds) * o.framesPerSecond();
  if (!o.frames || *o.frames <= most) return "";
  return "--frames " + std::to_string(*o.frames) + " is more than a day of game time at " +
         std::to_string(o.framesPerSecond()) + " frames per second (at most " + std::to_string(most) + ")";
}

// Breaks every line wider than `width` at spaces; the rest of a table row
// lines up under its text (after the first gap of two spaces).
std::string fitWidth(const std::string& text, size_t width) {
  std::istringstream in(text);
  std::string out;
  for (std::string line; std::getline(in, line);) {
    // Finds where the text column of a table row starts. For "  --seed N" padded to column 26,
    // `lead` is 2, `gap` is 10 and `textAt` is 26. A line without a gap of two spaces gets 0, so
    // its continuation starts at the left edge.
    const size_t lead = line.find_first_not_of(' ');
    const size_t gap = lead == std::string::npos ? std::string::npos : line.find("  ", lead);
    const size_t textAt = gap == std::string::npos ? 0 : line.find_first_not_of(' ', gap);
    // A text column in the right half would leave too little room, so such a row continues at its
    // own indent instead. `lead` is npos only for a blank line, and then `textAt` is 0, so npos is
    // never used as a length.
    const std::string hang(textAt != std::string::npos && textAt < width / 2 ? textAt : lead, ' ');
    while (line.size() > width) {
      // The search starts at index `width` itself: a space there still leaves a line of exactly
      // `width` characters before it.
      const size_t cut = line.rfind(' ', width);
      // Without a space beyond the indent the rest is one long word, which stays overlong. Cutting
      // inside the indent would produce the same line again and never end.
      if (cut == std::string::npos || cut <= hang.size()) break;
      // Drops the spaces before the cut too, so no broken line ends in blanks.
      out += line.substr(0, line.find_last_not_of(' ', cut) + 1) + "\n";
      line = hang + line.substr(cut + 1);
    }
    out += line + "\n";
  }
  return out;
}

// Breaks a long list into indented lines at spaces.
std::string wrapWords(const std::string& text, const std::string& indent, size_t width) {
  std::istringstream in(text);
  std::string out, line, word;
  while (in >> word) {
    // The 1 is the space that would join the word to the line. An empty line takes its word
    // whatever the length, so a word wider than `width` stands alone instead of causing an empty
    // line.
    if (!line.empty() && indent.size() + line.size() + 1 + word.size() > width) {
      out += indent + line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  // The last line is still pending when the words run out; a text without words gives an empty
  // result.
  return line.empty() ? out : out + indent + line + "\n";
}

// What the mouse does besides tapping the world (fixed, not in the bindings).
constexpr std::pair<engine::Action, const char*> kMouseToo[] = {{engine::Action::Attack, "right mouse button"}};

// The controls a new player has, a row per action, from the bindings' own defaults.
std::string defaultControls() {
  // Reads the built-in defaults, not a player's saved bindings, so the help is the same for
  // everyone.
  const engine::InputBindings defaults = engine::InputBindings::defaults();
  std::string rows;
  auto row = [&rows](std::string action, const std::string& controls) {
    // Pads the action name to 16 characters, or to its length plus two when that is more, so at
    // least two spaces always precede the controls. "Break, place" has 12 characters and is padded
    // to 16. fitWidth looks for this gap.
    action.resize(std::max<size_t>(action.size() + 2, 16), ' ');
    rows += "  " + action + controls + "\n";
  };
  for (int i = 0; i < engine::kActionCount; ++i) {
    const auto a = engine::Action(i);
    std::string controls;
    // Runs one step past the key slots on purpose: the extra pass reads the gamepad button, so
    // keys are listed first and the button after them.
    for (int slot = 0; slot <= engine::InputBindings::kKeysPerAction; ++slot) {
      const bool pad = slot == engine::InputBindings::kKeysPerAction;
      const std::string& name = pad ? defaults.pad(a) : defaults.key(a, slot);
      // An unbound slot has an empty name and is skipped, without leaving a stray comma.
      if (!name.empty()) controls += (controls.empty() ? "" : ", ") + engine::controlLabel({pad, name});
    }
    for (auto [action, button] : kMouseToo)
      if (action == a) controls += std::string(", ") + button;
    row(engine::actionInfo(a).label, controls);
  }
  row("Break, place", "left mouse button on a block in reach");
  return rows;
}

}  // namespace

Environment Environment::fromProcess() {
  auto read = [](const char* name) {
    const char* v = std::getenv(name);
    // getenv returns null for an unset variable, which must not reach std::string. Unset and empty
    // become the same here, and defaultStorePath treats both as missing.
    return std::string(v ? v : "");
  };
  return {read("XDG_DATA_HOME"), read("HOME")};
}

// Tries XDG_DATA_HOME, then HOME, then the working directory. With XDG_DATA_HOME "data" and HOME
// "/home/u" the result is /home/u/.local/share/luckystick/store.sqlite. It only builds the path
// and creates no directory.
std::string defaultStorePath(const Environment& env) {
  // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
  if (!env.xdgDataHome.empty() && env.xdgDataHome.front() == '/')
    return env.xdgDataHome + "/luckystick/store.sqlite";
  if (!env.home.empty()) return env.home + "/.local/share/luckystick/store.sqlite";
  return "luckystick-store.sqlite";
}

// The result holds either options and an empty error, or no options and the first problem found.
// The checks after applyAll do not depend on the order in which the options were written.
OptionsResult parseOptions(const std::vector<std::string>& args, const Environment& env) {
  Options o;
  std::set<std::string> given;
  if (std::string problem = applyAll(args, o, given); !problem.empty()) return {std::nullopt, problem};
  // Here and below, `given` tells an option the user typed from a field that merely holds its
  // default.
  if (given.count("--frames") && given.count("--seconds"))
    return {std::nullopt, "--frames and --seconds cannot be used together"};
  if (given.count("--record") && !o.autoplay) return {std::nullopt, "--record needs --autoplay"};
  if (o.autoplay && o.scriptPath) return {std::nullopt, "--autoplay and --script cannot be used together"};
  if (o.level && o.levelFilePath) return {std::nullopt, "--level and --level-file cannot be used together"};
  if ((o.level || o.levelFilePath) && o.levelData)
    return {std::nullopt, "--levelData cannot be used with --level or --level-file"};
  // Has to follow applyAll so that --fps counts wherever it stands: --frames 6000000 is too many
  // at 60 frames per second, but fits with --fps 100, where the limit is 8640000.
  if (std::string problem = framesWithinLimit(o); !problem.empty()) return {std::nullopt, problem};
  // A level request moves the start from the menu to the level scene, but an explicit --scene
  // wins, even when it names the menu.
  if ((o.level || o.autoplay || o.levelFilePath || o.levelData) && !given.count("--scene")) o.scene = kLevelScene;
  if (!given.count("--store")) o.storePath = defaultStorePath(env);
  return {o, ""};
}

// The synopsis is kept by hand and its option lines are repeated in helpText, so a change to one
// belongs in the other as well.
std::string usageText() {
  return "Usage: luckystick [--headless] [--level N] [--scene Menu|Staza1] [--frames N | --seconds S]\n"
         "                  [--seed N] [--store PATH] [--script FILE] [--dump FILE|-] [--screenshot FILE.png]\n"
         "                  [--size WxH] [--fps N] [--config FILE] [--platform android|ios|other]\n"
         "                  [--ads fill|nofill] [--realtime] [--autoplay] [--record FILE]\n"
         "                  [--level-file FILE] [--export-level N FILE] [--prove FILE]\n"
         "                  [--level-link FILE] [--levelData DATA] [--help]\n"
         "Try 'luckystick --help' for more.\n";
}

// Joins fixed prose with parts taken from their sources: the option table, the script commands,
// the settings, the world bounds and the default controls. Those parts follow the code by
// themselves, while the prose between them has to be edited by hand.
std::string helpText(const std::string& pressableNames) {
  std::ostringstream out;
  out << "Lucky Stick: break lucky blocks, build and survive in a side-view block world.\n\n"
      << "Usage: luckystick [--headless] [--level N] [--scene Menu|Staza1] [--frames N | --seconds S]\n"
      << "                  [--seed N] [--store PATH] [--script FILE] [--dump FILE|-] [--screenshot FILE.png]\n"
      << "                  [--size WxH] [--fps N] [--config FILE] [--platform android|ios|other]\n"
      << "                  [--ads fill|nofill] [--realtime] [--autoplay] [--record FILE]\n"
      << "                  [--level-file FILE] [--export-level N FILE] [--prove FILE]\n"
      << "                  [--level-link FILE] [--levelData DATA] [--help]\n\n"
      << "Options:\n";
  for (const auto& spec : kOptions) {
    std::string head = std::string(spec.name) + (spec.value ? std::string(" ") + spec.value : "");
    if (std::string_view shortName = shortNameOf(spec.name); !shortName.empty())
      head = std::string(shortName) + ", " + head;
    // Two spaces at least: help2man tells an option from its text by them.
    head.resize(std::max<size_t>(head.size() + 2, 24), ' ');
    // Short heads put the help text at column 26. "--scene Menu|Staza1|Editor" has 26 characters,
    // is padded to 28 and starts its text at column 30. Heads contain single spaces only, so the
    // first double space that fitWidth finds is this gap.
    out << "  " << head << spec.help << "\n";
  }
  out << "\nWithout --frames or --seconds a headless run lasts 60 frames, or with a script until one\n"
      << "frame after its last command. The store default falls back to\n"
      << "$HOME/.local/share/luckystick/store.sqlite when XDG_DATA_HOME is not set. A store that\n"
      << "cannot be written, or that another running game holds, is played read-only: progress is\n"
      << "not saved, and the UI text readOnlyNotice says so on the menu and in the level.\n\n"
      << "The files given to --store, --script, --dump, --screenshot, --config and --record, a\n"
      << "script's screenshot and the settings' caFile, must be regular files (or not exist yet): a\n"
      << "directory, FIFO or device is refused with exit status 2. --store is always a file path (a\n"
      << "name beginning 'file:' is a file of that name, not an SQLite URI). A screenshot that cannot\n"
      << "be written completely (a full disk) ends the run with exit status 1.\n\n"
      << "Script (--script FILE): one command per line, 't=SECONDS COMMAND ARGS'. SECONDS is unscaled\n"
      << "time since the first frame (frame k of a headless run is at k/fps; the first is t=0) and never\n"
      << "decreases down the file. '#' starts a comment; blank lines are fine. Before each frame every\n"
      << "command that is due runs, in file order. A bad line stops the run before anything runs.\n"
      << "SECONDS is at most " << int(kMaxRunSeconds) << " (a day of game time). warp keeps the player\n"
      << "inside the world: x " << int(kWorldLeft) << ".." << int(kWorldRight) << ", y " << int(kWorldBottom)
      << ".." << int(kWorldTop) << " (at the bottom a life ends).\n"
      << scriptCommandHelp()
      << "\nCoordinates: screen points are pixels of the picture, origin at the top-left, y down;\n"
      << "world points are world units, y up.\n\n"
      << "Objects press, down, up and drag can address:\n"
      << wrapWords(pressableNames, "  ", kHelpWidth)
      << "\nDump (--dump): JSON Lines, one line per live template copy (name ending \"(Clone)\") and the\n"
      << "player \"stick\": name, tag, x, y, scaleX, active, folder, and lucky, text (a sign), slots (a\n"
      << "chest), go and dir (a pig or chicken), grow (a carrot or wheat), armed (an egg), attack and\n"
      << "color (the player), vx and vy (a dynamic body) where present; then one line\n"
      << "per named UI object: ui, active, rect [x,y,w,h] in picture pixels, and picture, text and alpha\n"
      << "on slot and recipe buttons, text, alpha and color on others; then one {\"state\":{...}} line\n"
      << "ending in camera, view [left,bottom,width,height] and sounds (clip numbers started since the\n"
      << "previous snapshot). Without a dump command one snapshot is written at the end.\n"
      << "The state line also carries sound, platform, ads (every call made to an ad service since the\n"
      << "start: admob.interstitial.create ID, admob.interstitial.load, admob.interstitial.show,\n"
      << "admob.banner.create ID top, admob.banner.load, admob.banner.show, admob.banner.hide,\n"
      << "max.init SDKKEY USERID, max.interstitial.load ID, max.interstitial.show ID) and opened (every\n"
      << "link handed to the platform; headless runs open none). In the menu scene it holds scene,\n"
      << "timeScale, sound, platform, ads, opened and the stored stickColor.\n\n"
      << settingsHelp() << "\n"
      << "Keys and gamepad buttons (the defaults; the menu's settings change them):\n"
      << defaultControls()
      << "\nLevel files (--level-file FILE, --export-level N FILE; docs/level-format.md): one JSON object\n"
      << "  {\"format\":\"luckystick-level\",\"version\":1,\"name\":TEXT,\"look\":\"day\"|\"night\"|\"snow\",\n"
      << "   \"player\":[X,Y],\"blocks\":[[TEMPLATE_NAME,COL,ROW],...],\n"
      << "   \"lucky\":[[NUMBER,COL,ROW,[LEVEL,BLOCK]],...],\"proof\":{\"seed\":N,\"script\":[LINE,...]}}\n"
      << "on the built-in layouts' grid (cell COL,ROW at 1.6*COL,1.6*ROW; row 0 is the ground's top), each lucky\n"
      << "block releasing the built-in outcome of lucky block BLOCK of level LEVEL; proof is optional. At most\n"
      << "1 MiB and 4096 blocks, cells inside the world. A bad file: its name and the problem, exit 2, nothing\n"
      << "stored. A file level leaves the stored level, inventory and health alone; Next goes back to the menu\n"
      << "(or to the editor after its Test). --prove FILE (scripts/prove FILE...) writes the bot's first win on\n"
      << "seed 1, 2 or 3 into FILE's proof once it replays to a win; a proof that no longer does is dropped.\n\n"
      << "\nWindow: F11 or Alt+Enter switches fullscreen.\nWithout a display a window cannot open: the game says so and stops (exit 1).\n"
      << "Ending a level in play (closing the window, Ctrl+C, SIGTERM, the end of a run, quit) keeps the\n"
      << "inventory and health as a pause does.\n\n"
      << "Autoplay (--autoplay): the player bot plays the level through the inputs a player has (joy,\n"
      << "press, down, up, drag, tapworld, tapscreen, key), seeing what the game's own code sees. A\n"
      << "headless run ends one frame after the level-completed panel shows, after the player dies, or\n"
      << "after 240 s of game time; a line on stderr says which and where. --record FILE writes every\n"
      << "input as a script line at the time it was given; --script FILE with the same --seed and a\n"
      << "fresh --store replays the run frame for frame.\n\n"
      << "Exit status: 0 done, 2 bad command line, script or settings file, 128+N stopped by signal N,\n"
      << "1 anything else failed (with --autoplay: also when the level was not completed).\n";
  // One pass over the finished text wraps the long table rows and any other wide line. It never
  // joins lines, so the breaks written into the prose stay.
  return fitWidth(out.str(), kHelpWidth);
}

// from_chars skips no spaces and takes no leading '+', and the test of `end` refuses leftovers, so
// " 5", "+5" and "12x" all come back empty. A number beyond 64 bits sets `ec` and is refused too.
std::optional<int64_t> parseInteger(std::string_view text) {
  int64_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return v;
}

// For an unsigned type from_chars accepts no minus sign, so "-1" is refused instead of becoming
// the largest seed.
std::optional<uint64_t> parseUnsigned(std::string_view text) {
  uint64_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return v;
}

std::optional<double> parseReal(std::string_view text) {
  double v = 0;
  auto [end, ec] = engine::fromChars(text.data(), text.data() + text.size(), v);
  // The finite test matters to callers that check ranges: every comparison with NaN is false, so
  // NaN would slip through the limits in setSeconds.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty() || !std::isfinite(v))
    return std::nullopt;
  return v;
}

// The length test refuses a bare ".png" with no name before it. The ending must be lower case, so
// "shot.PNG" is refused.
bool endsWithPng(std::string_view path) { return path.size() > 4 && path.ends_with(".png"); }

}  // namespace game
