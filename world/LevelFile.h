#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "world/LevelLayouts.h"

namespace game {

// One block of a level file: a block template of the catalogue in a cell.
struct FileBlock {
  int tmpl;
  int column, row;
};

// A lucky block: its number, its cell, and the built-in outcome it releases,
// named by (level, lucky number) of the outcome table.
struct FileLucky {
  int number;
  int column, row;
  int outcomeLevel, outcomeNumber;
};

// The bot's winning run: the seed it played with and its inputs as script lines.
struct LevelProof {
  uint64_t seed = 0;
  std::vector<std::string> script;
};

// A level made outside the built-in table (exported, made in the editor,
// shared as a file). The built-in layouts' grid: cell (k, r) at (1.6k, 1.6r).
struct LevelFile {
  std::string name;
  Look look = Look::Day;
  engine::Vec2 player;  // the player's start, a world point
  std::vector<FileBlock> blocks;
  std::vector<FileLucky> lucky;  // numbered 1, 2, … in this order
  std::optional<LevelProof> proof;
};

inline constexpr const char* kLevelFormat = "luckystick-level";
inline constexpr int kLevelFormatVersion = 1;
inline constexpr size_t kMaxLevelFileBytes = 1024 * 1024;
inline constexpr size_t kMaxLevelBlocks = 4096;  // blocks and lucky blocks together
inline constexpr size_t kMaxLevelNameBytes = 80;

struct LevelFileResult {
  std::optional<LevelFile> level;  // empty: `error` says why
  std::string error;
};

// Reads a level file's text. Anything outside the format (unknown keys,
// another format or version, names not in the catalogue, cells outside the
// world, too many blocks, outcomes the table does not have) is refused with
// what and where.
LevelFileResult parseLevelFile(std::string_view json);
// The same from a file: at most 1 MiB, the file's name in every error.
LevelFileResult loadLevelFile(const std::string& path);

// The file's text: one JSON object, a block or lucky block a line.
std::string writeLevelFile(const LevelFile& level);
// Writes the text to `path`; "" or what went wrong.
std::string saveLevelFile(const LevelFile& level, const std::string& path);

// Built-in level 1..30 as a level file that builds the same world: the
// ground, then the trees' blocks; its lucky blocks release its own outcomes.
std::optional<LevelFile> exportBuiltInLevel(int level);

// Blocks go in the order listed; the lucky blocks go in just after the last
// block at or below row 0 (the ground), before whatever stands on it, as
// the built-in levels build. The index of the first block made after them.
size_t blocksBeforeLucky(const LevelFile& level);

// The one built-in level every lucky outcome of the file comes from, or 0
// when they come from several (or there are none).
int outcomeSourceLevel(const LevelFile& level);

const char* lookName(Look look);

}  // namespace game
