// Any command line (one argument per line of the input). Parsing never
// crashes; a refusal says why; what is accepted lies in every option's range.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/Options.h"
#include "fuzz/FuzzCheck.h"
#include "world/LevelLayouts.h"

namespace {

std::vector<std::string> arguments(std::string_view input) {
  std::vector<std::string> args;
  // Without this, empty input would give one empty argument instead of none.
  if (input.empty()) return args;
  // The <= lets a trailing newline yield a last empty argument: for "a\n", from becomes 2, equal
  // to the size, and "" follows "a".
  for (size_t from = 0; from <= input.size();) {
    // With no newline left, find returns npos, and min turns that into the end of the input.
    const size_t end = std::min(input.find('\n', from), input.size());
    args.emplace_back(input.substr(from, end - from));
    from = end + 1;
  }
  return args;
}

void requireInRange(const game::Options& o) {
  // Read and checked first because the frame limit below is a multiple of it.
  const int fps = o.framesPerSecond();
  fuzz::require(fps >= 1 && fps <= 1000, "the frame rate lies in 1..1000");
  fuzz::require(!o.level || (*o.level >= 1 && *o.level <= game::kLevelCount), "a level exists");
  fuzz::require(!o.seconds || (*o.seconds >= 0 && *o.seconds <= game::kMaxRunSeconds), "seconds within a day");
  // Widened to 64 bits before multiplying, so the limit itself cannot overflow an int.
  fuzz::require(!o.frames || (*o.frames >= 0 && *o.frames <= int64_t(game::kMaxRunSeconds) * fps),
                "frames within a day");
  fuzz::require(!(o.frames && o.seconds), "never frames and seconds both");
  fuzz::require(o.width >= 64 && o.width <= 8192 && o.height >= 64 && o.height <= 8192, "sides in 64..8192");
  fuzz::require(!o.storePath.empty(), "there is always a store path");
  fuzz::require(!o.screenshotPath || game::endsWithPng(*o.screenshotPath), "pictures are PNG files");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // A fixed environment makes the result depend on the input alone, so a crash can be replayed.
  const game::OptionsResult r = game::parseOptions(arguments(input), game::Environment{"/xdg", "/home/fuzz"});
  if (!r.options) {
    fuzz::require(!r.error.empty(), "a refusal says why");
    return 0;
  }
  requireInRange(*r.options);
  return 0;
}
