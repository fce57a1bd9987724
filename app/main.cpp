#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Runner.h"
#include "app/Scenes.h"

#ifdef __EMSCRIPTEN__
#include "app/PageOptions.h"
#include "platform/BrowserPage.h"
#endif

namespace {

std::vector<std::string> commandLine(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
  // The browser build reads its options from the page address.
  (void)argc;
  (void)argv;
  return game::pageArguments(engine::browser::pageQuery());
#else
  return {argv + 1, argv + argc};
#endif
}

int run(const std::vector<std::string>& args) {
  const game::OptionsResult parsed = game::parseOptions(args, game::Environment::fromProcess());
  if (!parsed.options) {
    std::cerr << "luckystick: " << parsed.error << "\n" << game::usageText();
    return game::kExitBadInput;
  }
  if (parsed.options->help) {
    std::cout << game::helpText(game::pressableObjectNames());
    return game::kExitOk;
  }
  try {
    return game::runGame(*parsed.options);
  } catch (const std::exception& e) {
    // Reported, not swallowed: whatever broke says what it was.
    std::cerr << "luckystick: stopped by an error: " << e.what() << "\n";
    return game::kExitFailed;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int status = run(commandLine(argc, argv));
#ifdef __EMSCRIPTEN__
  // A run still going on in the page's frame loop reports its own end.
  if (status == game::kExitRunning) return 0;
  engine::browser::reportExit(status);
#endif
  return status;
}
