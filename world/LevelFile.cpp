/*
 * Reads level files strictly, writes them, and builds the same LevelFile structure from a built-in
 * layout. parseLevelFile() parses the JSON and readLevel() passes each part to its own reader; the
 * first broken rule throws a Problem, which parseLevelFile() turns into an error text, so a caller
 * gets a whole level or a reason and never half of one. loadLevelFile() and saveLevelFile() put
 * the file handling around the parser and the writer. The two functions at the end work out facts
 * about a level from its block order and its outcomes.
 */
#include "world/LevelFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "hazards/Outcomes.h"
#include "platform/Files.h"
#include "player/PlayerTuning.h"
#include "world/Catalogue.h"
#include "world/WorldBounds.h"

namespace game {

namespace {

using Json = nlohmann::json;

// Cells whose centre lies inside the world (WorldBounds.h).
const int kFirstColumn = int(std::ceil(kWorldLeft / kGrid));
// Low limits round up and high ones down, so that the centre stays inside: a world edge 10.4 cells
// from the origin on both sides gives columns -10 to 10.
const int kLastColumn = int(std::floor(kWorldRight / kGrid));
const int kLowestRow = int(std::ceil(kWorldBottom / kGrid));
const int kHighestRow = int(std::floor(kWorldTop / kGrid));

// Indexed by the value of Look, both when reading and when writing, so the order must match the
// enum.
constexpr std::array<const char*, 3> kLookNames{"day", "night", "snow"};
// These keys are all required. The proof is optional and therefore kept apart.
constexpr std::array<const char*, 7> kTopKeys{"format", "version", "name", "look", "player", "blocks", "lucky"};
constexpr const char* kProofKey = "proof";
constexpr size_t kMaxScriptLineBytes = 512;

// Thrown by refuse() and caught in parseLevelFile(). It is not a std::exception, so these readers
// must not be called from outside that try block.
struct Problem {
  std::string what;
};

// Marked noreturn so that a function may end in a refusal without returning a value, as readLook()
// does.
[[noreturn]] void refuse(const std::string& what) { throw Problem{what}; }

std::string plainMessage(const std::string& what) {
  const size_t close = what.find("] ");
  return close == std::string::npos ? what : what.substr(close + 2);
}

// The result points into `doc`, which has to outlive it.
const Json& member(const Json& doc, const char* key) {
  auto it = doc.find(key);
  if (it == doc.end()) refuse(std::string("'") + key + "' is missing");
  return *it;
}

int wholeNumber(const Json& v, const std::string& where) {
  // The library keeps 3.0 as a floating-point value, so it is refused while 3 passes.
  if (!v.is_number_integer()) refuse(where + " must be a whole number");
  // Read as 64 bits first, so that 3000000000 is reported as out of range instead of wrapping in
  // an int.
  const auto n = v.get<int64_t>();
  if (n < INT32_MIN || n > INT32_MAX) refuse(where + " is out of range");
  return int(n);
}

float worldCoordinate(const Json& v, const std::string& where, float low, float high) {
  if (!v.is_number()) refuse(where + " must be a number");
  const double d = v.get<double>();
  // Both limits are allowed. The message shows them cut to whole numbers, so it may name a
  // slightly smaller range than the one tested.
  if (!std::isfinite(d) || d < low || d > high)
    refuse(where + " must lie inside the world (" + std::to_string(int(low)) + ".." + std::to_string(int(high)) + ")");
  return float(d);
}

void checkCell(int column, int row, const std::string& where) {
  if (column < kFirstColumn || column > kLastColumn || row < kLowestRow || row > kHighestRow)
    refuse(where + " lies outside the world: columns " + std::to_string(kFirstColumn) + ".." +
           std::to_string(kLastColumn) + ", rows " + std::to_string(kLowestRow) + ".." + std::to_string(kHighestRow));
}

// Hands back the value it checked, so a call can be used in place of the value, as readLucky()
// does for the outcome.
const Json& tuple(const Json& v, size_t size, const std::string& where, const char* shape) {
  if (!v.is_array() || v.size() != size) refuse(where + " must be " + shape);
  return v;
}

// What a level may place: blocks, plants, animals and the like. Lucky
// blocks have their own list; zombies, creepers and TNT are lucky targets
// that only outcomes make; food and the sword are never placed.
std::string placeableProblem(const Kind* k) {
  // The null test must come first, since an unknown name reaches this function as null. The texts
  // complete a sentence that readBlock() begins with the block's name.
  if (!k || k->form == Form::None) return "is not a block template of the catalogue";
  if (k->index == kinds::luckyBlock) return "goes in \"lucky\", with its number and outcome";
  if (isCountedTemplate(k->index)) return "is a lucky target: only a lucky outcome makes one";
  if (k->form == Form::Carried) return "is never placed (food and the sword are only items)";
  return "";
}

FileBlock readBlock(const Json& v, size_t i) {
  const std::string where = "blocks[" + std::to_string(i) + "]";
  tuple(v, 3, where, "[TEMPLATE_NAME, COLUMN, ROW]");
  if (!v[0].is_string()) refuse(where + ": the template name must be a string");
  const std::string name = v[0].get<std::string>();
  const Kind* k = kindByBlockName(name);
  // Past this line `k` is known to be a real, placeable kind and may be dereferenced.
  if (std::string why = placeableProblem(k); !why.empty()) refuse(where + ": '" + name + "' " + why);
  FileBlock b{k->index, wholeNumber(v[1], where + " column"), wholeNumber(v[2], where + " row")};
  checkCell(b.column, b.row, where);
  return b;
}

FileLucky readLucky(const Json& v, size_t i) {
  const std::string where = "lucky[" + std::to_string(i) + "]";
  tuple(v, 4, where, "[NUMBER, COLUMN, ROW, [LEVEL, BLOCK]]");
  FileLucky l{wholeNumber(v[0], where + " number"), wholeNumber(v[1], where + " column"),
              wholeNumber(v[2], where + " row"), 0, 0};
  // The number repeats the position: entry 0 must carry 1, entry 1 must carry 2. The editor looks
  // lucky blocks up by this number, so gaps or duplicates would select the wrong one.
  if (l.number != int(i) + 1)
    refuse(where + " is numbered " + std::to_string(l.number) + ": lucky blocks are numbered 1, 2, 3… in order");
  checkCell(l.column, l.row, where);
  const Json& outcome = tuple(v[3], 2, where + " outcome", "[LEVEL, BLOCK]");
  l.outcomeLevel = wholeNumber(outcome[0], where + " outcome level");
  l.outcomeNumber = wholeNumber(outcome[1], where + " outcome block");
  // The number is tested on its own before the table is asked, because the table may have a row
  // that accepts any number.
  if (l.outcomeNumber < 1 || !outcomeFor(l.outcomeLevel, l.outcomeNumber))
    refuse(where + ": the outcome table has no lucky block " + std::to_string(l.outcomeNumber) + " of level " +
           std::to_string(l.outcomeLevel));
  return l;
}

Look readLook(const Json& v) {
  if (!v.is_string()) refuse("'look' must be \"day\", \"night\" or \"snow\"");
  const std::string s = v.get<std::string>();
  for (size_t i = 0; i < kLookNames.size(); ++i)
    if (s == kLookNames[i]) return Look(i);
  refuse("'look' must be \"day\", \"night\" or \"snow\", not \"" + s + "\"");
}

std::string readName(const Json& v) {
  if (!v.is_string()) refuse("'name' must be a string");
  std::string s = v.get<std::string>();
  if (s.empty() || s.size() > kMaxLevelNameBytes)
    refuse("'name' must be 1.." + std::to_string(kMaxLevelNameBytes) + " bytes long");
  // The cast matters where char is signed: the bytes of a letter such as é would be negative there
  // and count as control characters.
  if (std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
    refuse("'name' must not contain control characters");
  return s;
}

// Checks the shape of a proof only; whether it wins is for the caller to find out.
LevelProof readProof(const Json& v) {
  if (!v.is_object()) refuse("'proof' must be an object {\"seed\":N,\"script\":[LINE,…]}");
  for (auto it = v.begin(); it != v.end(); ++it)
    if (it.key() != "seed" && it.key() != "script") refuse("unknown key 'proof." + it.key() + "'");
  LevelProof p;
  const Json& seed = member(v, "seed");
  // Takes whole numbers from 0 over the full 64 bits; -1 and 1.5 are refused.
  if (!seed.is_number_unsigned()) refuse("'proof.seed' must be a whole number >= 0");
  p.seed = seed.get<uint64_t>();
  const Json& script = member(v, "script");
  if (!script.is_array()) refuse("'proof.script' must be a list of script lines");
  for (size_t i = 0; i < script.size(); ++i) {
    const std::string where = "proof.script[" + std::to_string(i) + "]";
    if (!script[i].is_string()) refuse(where + " must be a string");
    std::string line = script[i].get<std::string>();
    // One entry is one script line, so line breaks inside it are refused.
    if (line.size() > kMaxScriptLineBytes || line.find('\n') != std::string::npos ||
        line.find('\r') != std::string::npos)
      refuse(where + " must be one script line of at most " + std::to_string(kMaxScriptLineBytes) + " bytes");
    p.script.push_back(std::move(line));
  }
  return p;
}

bool knownKey(const std::string& key) {
  return key == kProofKey || std::any_of(kTopKeys.begin(), kTopKeys.end(), [&](const char* k) { return key == k; });
}

// A misspelt key is named in the error instead of being ignored: with "luckys" in the file the
// message points at that word, not at a missing 'lucky'.
void checkKeys(const Json& doc) {
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (!knownKey(it.key())) refuse("unknown key '" + it.key() + "'");
}

void checkFormat(const Json& doc) {
  const Json& format = member(doc, "format");
  if (!format.is_string() || format.get<std::string>() != kLevelFormat)
    refuse(std::string("'format' must be \"") + kLevelFormat + "\": this is not a level file");
  const Json& version = member(doc, "version");
  if (!version.is_number_integer() || version.get<int64_t>() != kLevelFormatVersion)
    refuse("version " + version.dump() + " is not one this game reads (it reads version " +
           std::to_string(kLevelFormatVersion) + ")");
}

engine::Vec2 readPlayer(const Json& v) {
  tuple(v, 2, "'player'", "[X, Y], a world point");
  return {worldCoordinate(v[0], "'player' x", kWorldLeft, kWorldRight),
          worldCoordinate(v[1], "'player' y", kWorldBottom, kWorldTop)};
}

LevelFile readLevel(const Json& doc) {
  if (!doc.is_object()) refuse("a level file is one JSON object");
  // Before the keys, so that a file of another version is told about its version and not about a
  // key this reader does not know.
  checkFormat(doc);
  checkKeys(doc);
  LevelFile level;
  level.name = readName(member(doc, "name"));
  level.look = readLook(member(doc, "look"));
  level.player = readPlayer(member(doc, "player"));
  const Json& blocks = member(doc, "blocks");
  const Json& lucky = member(doc, "lucky");
  if (!blocks.is_array()) refuse("'blocks' must be a list");
  if (!lucky.is_array()) refuse("'lucky' must be a list");
  // The limit covers both lists together and is tested before any entry is read.
  if (blocks.size() + lucky.size() > kMaxLevelBlocks)
    refuse("it has " + std::to_string(blocks.size() + lucky.size()) + " blocks; a level holds at most " +
           std::to_string(kMaxLevelBlocks));
  if (lucky.empty()) refuse("it has no lucky block, so it could never be won");
  for (size_t i = 0; i < blocks.size(); ++i) level.blocks.push_back(readBlock(blocks[i], i));
  for (size_t i = 0; i < lucky.size(); ++i) level.lucky.push_back(readLucky(lucky[i], i));
  // Absent means unproven, which is no error.
  if (auto it = doc.find(kProofKey); it != doc.end()) level.proof = readProof(*it);
  return level;
}

// The shortest text that reads back as the same float: 1.6, not 1.600000023841858.
// (snprintf, not to_chars: the browser build's C++ library has no float to_chars.)
Json floatValue(float v) {
  char buf[32];
  // Tries more digits until the text gives the same float: for 1.6 one digit gives "2", which
  // differs, and two give "1.6", which matches. Nine digits are enough for every finite float; a
  // NaN equals nothing and falls through to the end.
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, double(v));
    const double d = std::strtod(buf, nullptr);
    if (float(d) == v) return d;
  }
  return double(v);
}

// The blocks createTree makes for a tree at (column, 1), in its order.
void addTree(LevelFile& level, const TreeSpot& t) {
  const int trunk = t.type == 0 ? kinds::wood : kinds::wood3;
  level.blocks.push_back({trunk, t.column, 1});
  level.blocks.push_back({trunk, t.column, 2});
  // Five leaves in row 3 and three in row 4, written column by column, not row by row. For a tree
  // at column 5 that starts (3,3), (4,3), (4,4), (5,3), (5,4); with the trunk it is ten blocks.
  for (int i = -2; i <= 2; ++i) {
    level.blocks.push_back({kinds::leaves, t.column + i, 3});
    if (i >= -1 && i <= 1) level.blocks.push_back({kinds::leaves, t.column + i, 4});
  }
}

}  // namespace

const char* lookName(Look look) { return kLookNames[size_t(look)]; }

LevelFileResult parseLevelFile(std::string_view json) {
  // Tested before parsing, so an oversized text costs no parsing work.
  if (json.size() > kMaxLevelFileBytes) return {std::nullopt, "larger than 1 MiB"};
  Json doc;
  try {
    doc = Json::parse(json.begin(), json.end());
  } catch (const Json::exception& e) {
    return {std::nullopt, "not valid JSON: " + plainMessage(e.what())};
  }
  try {
    return {readLevel(doc), ""};
  } catch (const Problem& p) {
    // Rule breaks carry a finished message; errors from the JSON library itself still need their
    // prefix cut off, hence the separate handler.
    return {std::nullopt, p.what};
  } catch (const Json::exception& e) {
    return {std::nullopt, plainMessage(e.what())};
  }
}

LevelFileResult loadLevelFile(const std::string& path) {
  namespace fs = std::filesystem;
  auto failed = [&](const std::string& why) {
    return LevelFileResult{std::nullopt, "level file " + path + ": " + why};
  };
  std::error_code ec;
  // The error code separates a path that could not be examined from one that exists but is, for
  // example, a directory.
  if (!fs::is_regular_file(path, ec))
    return failed(ec ? "cannot read it (" + ec.message() + ")" : "not a regular file");
  const engine::SmallFile file = engine::readSmallFile(path, kMaxLevelFileBytes);
  if (file.tooLarge) return failed("larger than 1 MiB");
  if (!file.problem.empty()) return failed(file.problem);
  LevelFileResult result = parseLevelFile(file.text);
  if (!result.level) return failed(result.error);
  return result;
}

std::string writeLevelFile(const LevelFile& level) {
  // Strings go through the library so that quotes and backslashes in a name are escaped.
  auto str = [](const Json& j) { return j.dump(); };
  std::string out = "{\"format\":" + str(kLevelFormat) + ",\"version\":" + std::to_string(kLevelFormatVersion) +
                    ",\"name\":" + str(level.name) + ",\"look\":" + str(lookName(level.look)) +
                    ",\"player\":" + str(Json::array({floatValue(level.player.x), floatValue(level.player.y)})) +
                    ",\n\"blocks\":[";
  for (size_t i = 0; i < level.blocks.size(); ++i) {
    const FileBlock& b = level.blocks[i];
    // One entry a line, with the comma in front of all but the first. Blocks are stored by name,
    // so `tmpl` must be an index whose kind has a block name.
    out += (i ? ",\n " : "\n ") + str(Json::array({kind(b.tmpl).blockName, b.column, b.row}));
  }
  out += "],\n\"lucky\":[";
  for (size_t i = 0; i < level.lucky.size(); ++i) {
    const FileLucky& l = level.lucky[i];
    out += (i ? ",\n " : "\n ") +
           str(Json::array({l.number, l.column, l.row, Json::array({l.outcomeLevel, l.outcomeNumber})}));
  }
  out += "]";
  if (level.proof) {
    out += ",\n\"proof\":{\"seed\":" + std::to_string(level.proof->seed) + ",\"script\":[";
    for (size_t i = 0; i < level.proof->script.size(); ++i) out += (i ? ",\n " : "\n ") + str(level.proof->script[i]);
    out += "]}";
  }
  return out + "}\n";
}

std::string saveLevelFile(const LevelFile& level, const std::string& path) {
  // Written beside and renamed over, so a failed write never leaves half a level.
  const std::string temp = path + ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << writeLevelFile(level);
    // Flushed before the test, since a full disk may only show when the buffer is written out. The
    // enclosing block then closes the file before it is renamed.
    out.flush();
    if (!out) return "cannot write '" + temp + "'";
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) return "cannot write '" + path + "' (" + ec.message() + ")";
  return "";
}

std::optional<LevelFile> exportBuiltInLevel(int number) {
  const Layout* layout = layoutFor(number);
  if (!layout) return std::nullopt;
  LevelFile level;
  level.name = "LEVEL " + std::to_string(number);
  level.look = layout->look;
  level.player = {cellCoord(startColumn(number)), tuning::kPlayerStartY};
  // Runs include both ends. Ground goes in before the trees, so the blocks at row 0 and below come
  // first, the order blocksBeforeLucky() measures.
  for (const Run& run : layout->ground)
    for (int col = run.from; col <= run.to; ++col) level.blocks.push_back({run.tmpl, col, run.row});
  for (const TreeSpot& t : layout->trees) addTree(level, t);
  int n = 0;
  for (const Cell& c : layout->lucky) {
    ++n;
    // The n-th lucky cell takes outcome n of its own level: the third one of level 2 is number 3
    // with outcome [2, 3].
    level.lucky.push_back({n, c.column, c.row, number, n});
  }
  return level;
}

// The count of blocks up to and including the last one at row 0 or below. Rows 0, -1, 1, 0, 2 give
// 4, as the block at row 1 lies before the last ground block; with none that low it is 0.
size_t blocksBeforeLucky(const LevelFile& level) {
  size_t after = 0;
  for (size_t i = 0; i < level.blocks.size(); ++i)
    if (level.blocks[i].row <= 0) after = i + 1;
  return after;
}

// The level all the outcomes come from, or 0 if they are mixed or there are no lucky blocks: 2, 2,
// 2 gives 2, while 2, 3 gives 0.
int outcomeSourceLevel(const LevelFile& level) {
  if (level.lucky.empty()) return 0;
  const int first = level.lucky.front().outcomeLevel;
  for (const FileLucky& l : level.lucky)
    if (l.outcomeLevel != first) return 0;
  return first;
}

}  // namespace game
