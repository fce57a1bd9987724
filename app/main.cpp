#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Runner.h"
#include "app/Scenes.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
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
