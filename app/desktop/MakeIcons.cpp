// Build-time tool: draws the game's icon, the lucky block, for the desktop's
// icon theme as DIR/NxN/apps/luckystick.png for each size N given.
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/Art.h"
#include "app/Options.h"
#include "app/Runner.h"
#include "platform/SpritePng.h"
#include "world/Catalogue.h"

namespace {

constexpr int64_t kLargestIcon = 1024;

// Whole multiples of the picture only: the pixel art is scaled up, never smeared.
std::optional<int> iconSize(const std::string& text, int pictureSide) {
  std::optional<int64_t> size = game::parseInteger(text);
  if (!size || *size < pictureSide || *size > kLargestIcon || *size % pictureSide != 0) return std::nullopt;
  return int(*size);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: luckystick_icons DIR SIZE...\n";
    return game::kExitBadInput;
  }
  const engine::Sprite& block = *art::pictures().blocks[game::kinds::luckyBlock];
  std::vector<int> sizes;
  for (int i = 2; i < argc; ++i) {
    std::optional<int> size = iconSize(argv[i], block.width);
    if (!size) {
      std::cerr << "luckystick_icons: a size must be a multiple of " << block.width << " up to " << kLargestIcon
                << ", not '" << argv[i] << "'\n";
      return game::kExitBadInput;
    }
    sizes.push_back(*size);
  }
  for (int size : sizes) {
    const std::string side = std::to_string(size);
    const std::filesystem::path apps = std::filesystem::path(argv[1]) / (side + "x" + side) / "apps";
    std::error_code error;
    std::filesystem::create_directories(apps, error);
    if (!engine::saveSpritePng(block, size / block.width, (apps / "luckystick.png").string())) return game::kExitFailed;
  }
  return game::kExitOk;
}
