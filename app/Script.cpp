/*
 * Turns the text of a test script into a checked list of timed commands. One table describes the
 * commands; the parser looks names up in it and the help text is printed from it, so both follow
 * the same rows. parseScript cuts the text into lines, parseLine reads the time and the name, and
 * readArguments fills in the rest according to the row's argument shape. Each helper returns an
 * empty string for success or a reason for failure, and the first reason ends parsing with no
 * script, only an error naming the line.
 */
#include "app/Script.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/Options.h"
#include "world/Catalogue.h"
#include "platform/Files.h"

namespace game {

namespace {

// The order matters: readArguments uses the value as an index into kCounts, so a shape added or
// moved here needs the same change there.
enum class Args { None, TwoNumbers, OneName, TwoNames, RestOfLine, PngFile, IndexCount, KindIndexPoint };

constexpr int64_t kMaxGive = 100000;  // far more than a level can use; a typo stays a quick loop

struct CommandSpec {
  const char* name;
  ScriptAction action;
  Args args;
  const char* syntax;
  const char* help;
  float limit = 0;  // > 0: both numbers must lie in -limit..limit
};

// A row's name is what the script must spell exactly, and its syntax string is also quoted in
// argument errors. The ranges in the help strings are plain text, so they have to be edited by
// hand when kMaxGive or the number of kinds changes.
const CommandSpec kCommands[] = {
    {"tapworld", ScriptAction::TapWorld, Args::TwoNumbers, "tapworld X Y",
     "touch down this frame and up the next at the screen point of world point X Y"},
    {"tapscreen", ScriptAction::TapScreen, Args::TwoNumbers, "tapscreen PX PY",
     "the same at screen pixel PX PY"},
    {"press", ScriptAction::Press, Args::OneName, "press NAME", "click the active UI object NAME"},
    {"down", ScriptAction::Down, Args::OneName, "down NAME", "press the pointer on UI object NAME and hold"},
    {"up", ScriptAction::Up, Args::OneName, "up NAME", "release the pointer on UI object NAME"},
    {"drag", ScriptAction::Drag, Args::TwoNames, "drag NAME1 NAME2",
     "down on NAME1, move to NAME2 the next frame, release there the frame after"},
    {"joy", ScriptAction::Joy, Args::TwoNumbers, "joy H V",
     "joystick values, each -1..1 (up is +V), until changed", 1},
    {"key", ScriptAction::Key, Args::RestOfLine, "key TEXT",
     "type TEXT (the rest of the line) into the open keyboard and confirm"},
    {"warp", ScriptAction::Warp, Args::TwoNumbers, "warp X Y", "move the player to world point X Y, at rest"},
    {"give", ScriptAction::Give, Args::IndexCount, "give INDEX COUNT",
     "add COUNT (1..100000) of item INDEX (0..60) to the inventory by its add rule, silently"},
    {"spawn", ScriptAction::Spawn, Args::KindIndexPoint, "spawn block|item INDEX X Y",
     "a copy of template INDEX at world point X Y; a block joins the level's blocks, lucky targets count"},
    {"dump", ScriptAction::Dump, Args::None, "dump", "write a snapshot to the --dump target now"},
    {"screenshot", ScriptAction::Screenshot, Args::PngFile, "screenshot FILE.png", "save a picture of now"},
    {"quit", ScriptAction::Quit, Args::None, "quit", "stop after this frame"},
};

// The pointer goes into the static table, so it stays valid for the whole run; an unknown name
// gives null. Matching is case-sensitive.
const CommandSpec* findCommand(std::string_view name) {
  for (const auto& spec : kCommands)
    if (name == spec.name) return &spec;
  return nullptr;
}

// Holds '\r' so that files with CRLF line ends parse the same. '\n' is left out because
// parseScript has already split on it.
constexpr std::string_view kSpace = " \t\r\f\v";

// The result is a view into the same characters, not a copy. A blank input returns early, which
// keeps npos out of the length arithmetic below.
std::string_view trim(std::string_view s) {
  size_t b = s.find_first_not_of(kSpace);
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(kSpace) - b + 1);
}

// Splits off the first word; `rest` keeps what follows it, untrimmed.
std::string_view firstWord(std::string_view s, std::string_view& rest) {
  s = trim(s);
  // With no space after the word, find_first_of gives npos; min turns that into the full length,
  // so the whole text is the word and rest becomes empty.
  size_t end = std::min(s.find_first_of(kSpace), s.size());
  rest = s.substr(end);
  return s.substr(0, end);
}

// Runs of spaces count as one separator, so "1   2" gives two words and a blank input gives none.
// The views point into s and last only as long as its text.
std::vector<std::string_view> words(std::string_view s) {
  std::vector<std::string_view> out;
  for (std::string_view rest; !(s = trim(s)).empty(); s = rest) out.push_back(firstWord(s, rest));
  return out;
}

// args[from] and args[from + 1] into x and y; "" or what is wrong.
std::string readXY(const CommandSpec& spec, const std::vector<std::string_view>& args, size_t from,
                   ScriptCommand& cmd) {
  // Lets one loop fill both fields in order, x from the first argument and y from the second.
  float* slots[] = {&cmd.x, &cmd.y};
  for (size_t i = 0; i < 2; ++i) {
    std::string_view arg = args[from + i];
    auto v = parseReal(arg);
    if (!v) return "bad number '" + std::string(arg) + "'";
    // Only joy sets a limit in the table, so "joy 1 -0.5" passes and "joy 1.5 0" is refused, while
    // coordinates for the other commands are not bounded here.
    if (spec.limit > 0 && (*v < -spec.limit || *v > spec.limit))
      return std::string(spec.name) + " values must be in -1..1, not " + std::string(arg);
    *slots[i] = float(*v);
  }
  return "";
}

// An item index naming a kind that has the wanted template; "" or what is wrong.
std::string readIndex(std::string_view text, bool item, int& index) {
  auto n = parseInteger(text);
  if (!n || *n < 0 || *n >= kKindCount)
    return "bad item index '" + std::string(text) + "' (a whole number 0.." + std::to_string(kKindCount - 1) + ")";
  index = int(*n);
  // Looked up only once the range check has passed. A kind can lack either name, so a number in
  // range may still be refused for give or for spawn.
  const Kind& k = kind(index);
  if (item && !k.inventoryName) return "kind " + std::to_string(index) + " is never an item";
  if (!item && !k.blockName) return "kind " + std::to_string(index) + " has no block";
  return "";
}

// Expects exactly two arguments, which readArguments has checked. The count is compared with
// kMaxGive before it is narrowed to int, so the cast cannot overflow.
std::string readGive(const std::vector<std::string_view>& args, ScriptCommand& cmd) {
  if (std::string problem = readIndex(args[0], true, cmd.index); !problem.empty()) return problem;
  auto n = parseInteger(args[1]);
  if (!n || *n < 1 || *n > kMaxGive)
    return "bad count '" + std::string(args[1]) + "' (a whole number 1.." + std::to_string(kMaxGive) + ")";
  cmd.count = int(*n);
  return "";
}

// Takes four arguments, such as "block 5 1 2": the word picks which template the index must have,
// and the point is read from the third argument on.
std::string readSpawn(const CommandSpec& spec, const std::vector<std::string_view>& args, ScriptCommand& cmd) {
  if (args[0] != "block" && args[0] != "item") return "spawn makes a block or an item, not '" + std::string(args[0]) + "'";
  cmd.name = std::string(args[0]);
  if (std::string problem = readIndex(args[1], cmd.name == "item", cmd.index); !problem.empty()) return problem;
  return readXY(spec, args, 2, cmd);
}

// Fills the command's arguments; returns "" or what is wrong.
std::string readArguments(const CommandSpec& spec, std::string_view rest, ScriptCommand& cmd) {
  // Handled before the split into words, which would lose the inner spacing: "key  a  b" types "a
  // b", trimmed only at the ends.
  if (spec.args == Args::RestOfLine) {
    cmd.text = std::string(trim(rest));
    return cmd.text.empty() ? std::string(spec.name) + " needs the text to type (" + spec.syntax + ")" : "";
  }
  // Number of words wanted for each Args value, in enum order. The entry for RestOfLine is a
  // placeholder, as that shape has already returned. The exact match below is what lets the cases
  // index args without checks of their own.
  static constexpr size_t kCounts[] = {0, 2, 1, 2, 0, 1, 2, 4};
  auto args = words(rest);
  size_t want = kCounts[size_t(spec.args)];
  if (args.size() != want)
    return std::string(spec.name) + " takes " + std::to_string(want) + " argument" + (want == 1 ? "" : "s") +
           " (" + spec.syntax + "), got " + std::to_string(args.size());
  switch (spec.args) {
    case Args::TwoNumbers: return readXY(spec, args, 0, cmd);
    case Args::TwoNames:
      cmd.name2 = std::string(args[1]);
      // A drag needs its first name stored too, in the same field as the one-name commands.
      [[fallthrough]];
    case Args::OneName:
      cmd.name = std::string(args[0]);
      return "";
    case Args::PngFile:
      cmd.text = std::string(args[0]);
      return endsWithPng(cmd.text) ? "" : "the picture file must end in .png, not '" + cmd.text + "'";
    case Args::IndexCount: return readGive(args, cmd);
    case Args::KindIndexPoint: return readSpawn(spec, args, cmd);
    default:
      return "";
  }
}

// Parses one non-blank line; returns "" or what is wrong with it.
std::string parseLine(std::string_view line, double previousTime, ScriptCommand& cmd) {
  std::string_view rest;
  std::string_view stamp = firstWord(line, rest);
  if (!stamp.starts_with("t=")) return "expected t=SECONDS at the start, not '" + std::string(stamp) + "'";
  auto time = parseReal(stamp.substr(2));
  if (!time || *time < 0) return "bad time '" + std::string(stamp) + "' (seconds >= 0)";
  if (*time > kMaxRunSeconds)
    return "time " + std::string(stamp.substr(2)) + " is beyond the longest run (" +
           std::to_string(int(kMaxRunSeconds)) + " seconds)";
  // Equal times are allowed, so several commands can share a moment and keep their file order: t=2
  // may follow t=2, but t=1 may not.
  if (*time < previousTime)
    return "time " + std::string(stamp.substr(2)) + " is before the previous command's time";
  cmd.time = *time;
  // Passing rest as both input and output works because firstWord takes its input by value.
  std::string_view name = firstWord(rest, rest);
  if (name.empty()) return "a command must follow " + std::string(stamp);
  const CommandSpec* spec = findCommand(name);
  if (!spec) return "unknown command '" + std::string(name) + "'";
  cmd.action = spec->action;
  return readArguments(*spec, rest, cmd);
}

}  // namespace

// False for a script without commands.
bool Script::uses(ScriptAction action) const {
  return std::any_of(commands.begin(), commands.end(), [&](const ScriptCommand& c) { return c.action == action; });
}

std::string scriptError(const std::string& file, int line, const std::string& reason) {
  return "script " + file + ":" + std::to_string(line) + ": " + reason;
}

// Commands copy their words into strings of their own, so the result does not depend on text
// afterwards; loadScript relies on this, as its buffer is local.
ScriptResult parseScript(std::string_view text, const std::string& file) {
  Script script{file, {}};
  double previousTime = 0;
  int number = 0;
  // The test on number gives empty text one pass as a blank line, so it yields a script with no
  // commands rather than an error. A final newline does not add an extra line.
  for (std::string_view rest = text; !rest.empty() || number == 0;) {
    size_t end = std::min(rest.find('\n'), rest.size());
    std::string_view line = rest.substr(0, end);
    rest = end < rest.size() ? rest.substr(end + 1) : std::string_view{};
    ++number;
    // A '#' starts a comment anywhere in the line, even inside the text of key: "t=1 key a#b"
    // types "a".
    line = trim(line.substr(0, std::min(line.find('#'), line.size())));
    // Skipped after the number has been counted, so errors still name the line as an editor shows
    // it.
    if (line.empty()) continue;
    ScriptCommand cmd;
    cmd.line = number;
    if (std::string problem = parseLine(line, previousTime, cmd); !problem.empty())
      return {std::nullopt, scriptError(file, number, problem)};
    // Moves on only after a line is accepted, giving the next line its lower bound.
    previousTime = cmd.time;
    script.commands.push_back(std::move(cmd));
  }
  return {std::move(script), ""};
}

ScriptResult loadScript(const std::string& path) {
  // Checked before opening: a FIFO would wait for a writer for ever.
  if (std::string kind = engine::nonRegularKind(path); !kind.empty())
    return {std::nullopt, scriptError(path, 0, "the script is " + kind + ", not a regular file")};
  std::FILE* f = std::fopen(path.c_str(), "rb");
  std::string text;
  // Saved at once, before later library calls can change errno.
  int error = f ? 0 : errno;
  if (f) {
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
    if (std::ferror(f)) error = errno ? errno : EIO;  // a directory opens but cannot be read
    std::fclose(f);
  }
  if (error)
    return {std::nullopt, scriptError(path, 0, std::string("cannot read the file (") + std::strerror(error) + ")")};
  return parseScript(text, path);
}

std::string scriptCommandHelp() {
  std::string out;
  for (const auto& spec : kCommands) {
    std::string syntax = spec.syntax;
    // Pads the syntax to 28 columns so the help texts line up; a longer syntax still gets one
    // space before its help.
    syntax.resize(std::max<size_t>(syntax.size() + 1, 28), ' ');
    out += "  " + syntax + spec.help + "\n";
  }
  return out;
}

}  // namespace game
