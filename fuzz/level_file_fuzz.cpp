// Any text as a level file, and as a link's packed level. Reading never
// crashes or stalls; a file it accepts keeps the format's rules and writes
// back to a text that reads back to the same level.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "hazards/Outcomes.h"
#include "world/Catalogue.h"
#include "world/LevelFile.h"
#include "world/LevelLink.h"
#include "world/WorldBounds.h"

namespace {

bool insideWorld(int column, int row) {
  const float x = game::cellCoord(column), y = game::cellCoord(row);
  return x >= game::kWorldLeft && x <= game::kWorldRight && y >= game::kWorldBottom && y <= game::kWorldTop;
}

void checkRules(const game::LevelFile& level) {
  fuzz::require(level.blocks.size() + level.lucky.size() <= game::kMaxLevelBlocks, "at most 4096 blocks");
  fuzz::require(!level.lucky.empty(), "a level has a lucky block to win by");
  fuzz::require(!level.name.empty() && level.name.size() <= game::kMaxLevelNameBytes, "the name has a length");
  for (const game::FileBlock& b : level.blocks) {
    fuzz::require(game::kind(b.tmpl).blockName != nullptr, "every block is a template of the catalogue");
    fuzz::require(!game::isCountedTemplate(b.tmpl), "no lucky target is placed");
    fuzz::require(insideWorld(b.column, b.row), "every block lies inside the world");
  }
  for (size_t i = 0; i < level.lucky.size(); ++i) {
    const game::FileLucky& l = level.lucky[i];
    fuzz::require(l.number == int(i) + 1, "lucky blocks are numbered in order");
    fuzz::require(insideWorld(l.column, l.row), "every lucky block lies inside the world");
    fuzz::require(game::outcomeFor(l.outcomeLevel, l.outcomeNumber) != nullptr, "every outcome is in the table");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // The same bytes as a link's levelData: what unpacks packs and unpacks back to itself.
  if (const std::optional<std::string> unpacked = game::unpackLevelText(input))
    fuzz::require(game::unpackLevelText(game::packLevelText(*unpacked)) == unpacked,
                  "a link's text survives a round trip");
  const game::LevelFileResult r = game::parseLevelFile(input);
  fuzz::require(r.level.has_value() == r.error.empty(), "a refusal says why, an acceptance says nothing");
  if (!r.level) return 0;
  checkRules(*r.level);
  const std::string again = game::writeLevelFile(*r.level);
  const game::LevelFileResult back = game::parseLevelFile(again);
  fuzz::require(back.level && game::writeLevelFile(*back.level) == again, "what is accepted survives a round trip");
  return 0;
}
