#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// A test script: what a player would do, at fixed times, through the
// engine's generic input and UI layer.
enum class ScriptAction {
  TapWorld, TapScreen, Press, Down, Up, Drag, Joy, Key, Warp, Give, Spawn, Dump, Screenshot, Quit
};

struct ScriptCommand {
  int line = 0;
  double time = 0;  // unscaled seconds since the first frame
  ScriptAction action = ScriptAction::Quit;
  float x = 0, y = 0;  // tapworld, tapscreen, joy, warp, spawn
  int index = 0;       // give, spawn: the item index
  int count = 0;       // give
  std::string name;    // press, down, up; drag: where it starts; spawn: "block" or "item"
  std::string name2;   // drag: where it ends
  std::string text;    // key: what to type; screenshot: the PNG file
};

struct Script {
  std::string file;
  std::vector<ScriptCommand> commands;  // in file order, times never decreasing

  bool uses(ScriptAction action) const;
};

struct ScriptResult {
  std::optional<Script> script;  // empty: `error` says why
  std::string error;             // "script FILE:LINE: reason"
};

// Reads the whole script up front, so a bad line stops the run before
// anything happens.
ScriptResult parseScript(std::string_view text, const std::string& file);
ScriptResult loadScript(const std::string& path);

std::string scriptError(const std::string& file, int line, const std::string& reason);
// The command reference for --help, one command per line.
std::string scriptCommandHelp();

}  // namespace game
