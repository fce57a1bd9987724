// Any text as a script. Parsing never crashes; a refusal names the file and
// line; an accepted script runs in order, within the longest run.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/Options.h"
#include "app/Script.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const game::ScriptResult r = game::parseScript(text, "fuzz.txt");
  if (!r.script) {
    fuzz::require(r.error.rfind("script fuzz.txt:", 0) == 0, "a refusal names the file and line");
    return 0;
  }
  double previousTime = 0;
  int previousLine = 0;
  for (const game::ScriptCommand& c : r.script->commands) {
    fuzz::require(c.time >= previousTime && c.time <= game::kMaxRunSeconds, "times never go back or past a day");
    fuzz::require(c.line > previousLine, "commands keep their file order");
    if (c.action == game::ScriptAction::Joy)
      fuzz::require(c.x >= -1 && c.x <= 1 && c.y >= -1 && c.y <= 1, "joystick values lie in -1..1");
    previousTime = c.time;
    previousLine = c.line;
  }
  return 0;
}
