#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "bot/Sight.h"
#include "bot/Tactics.h"

namespace bot {

// A cell of the block grid: column k, row r, centred at (1.6k, 1.6r).
struct Cell {
  int col = 0, row = 0;
  constexpr bool operator==(const Cell&) const = default;
  constexpr Cell operator+(Cell o) const { return {col + o.col, row + o.row}; }
  constexpr Cell above(int n = 1) const { return {col, row + n}; }
  constexpr Cell below(int n = 1) const { return {col, row - n}; }
};

// Sixteen bytes without padding: a grid is compared with the last frame's byte for byte.
struct CellState {
  uint32_t id = 0;        // the block a tap would meet
  uint32_t animal = 0;    // a pig or chicken in it, which a tap turns into meat
  uint8_t solids = 0;     // solid blocks in it (a cell can hold two)
  bool breakable = true;  // every solid block in it gives way to a tap
  bool hurts = false;     // lava or cactus: touching it costs health
  bool fire = false;
  bool ladder = false;
  bool occupied = false;  // anything at all: nothing can be placed in it
  bool creature = false;  // a zombie, creeper or animal stands in it now
  bool building = false;  // breaking it gives a block to build with
};
static_assert(sizeof(CellState) == 16 && std::has_unique_object_representations_v<CellState>);

// The level as a grid of cells, built from one Sight.
class Terrain {
 public:
  Terrain() = default;
  explicit Terrain(const Sight& sight) { rebuild(sight); }
  // Builds the grid anew from this frame's sight, in the buffer of the last.
  void rebuild(const Sight& sight);
  // Changes whenever a rebuild gives a grid unlike the one before: what was
  // worked out over the grid holds for as long as this does not change.
  uint64_t version() const { return version_; }

  // Asked many times for every node a plan reaches: kept inline.
  const CellState& at(Cell c) const {
    const int i = indexOf(c);
    return i < 0 ? empty_ : cells_[size_t(i)];
  }
  bool solid(Cell c) const { return at(c).solids > 0; }
  // Something the player could stand on.
  bool floor(Cell c) const { return at(c).solids > 0; }
  bool open(Cell c) const { return !solid(c); }
  // Feet in `feet`, standing on the cell below, with room for the body.
  bool standable(Cell feet) const { return floor(feet.below()) && open(feet) && open(feet.above()); }
  // The first cell below `from` (exclusive) with a floor under it, within the fall limit.
  bool landing(Cell from, Cell& feet) const {
    for (int k = 1; k <= tactics::kLongestFall; ++k) {
      const Cell c = from.below(k);
      if (!open(c)) return false;
      if (floor(c.below())) {
        feet = c;
        return true;
      }
    }
    return false;
  }
  int lowestRow() const { return lowRow_; }
  int firstCol() const { return col0_; }
  int lastCol() const { return col0_ + cols_ - 1; }

  static Cell cellOf(Vec2 p);
  static Vec2 centreOf(Cell c);
  // The cell the player's feet are in, on the column whose floor holds it.
  Cell feetOf(const PlayerSight& p) const;

 private:
  int indexOf(Cell c) const {  // -1 outside the grid
    const int i = c.col - col0_, j = c.row - row0_;
    if (i < 0 || j < 0 || i >= cols_ || j >= rows_) return -1;
    return j * cols_ + i;
  }
  void add(const Thing& t);
  void markCreature(const Thing& t);
  struct Layout {
    int lowRow, col0, cols, row0, rows;
    bool operator==(const Layout&) const = default;
  };
  Layout layout() const;
  Layout layoutFor(const std::optional<Cell>& player) const;
  void buildAnew(const Sight& sight, const std::optional<Cell>& player);
  void remarkCreatures(const Sight& sight);

  int col0_ = 0, row0_ = 0, cols_ = 0, rows_ = 0;
  int lowRow_ = 0;
  std::vector<CellState> cells_, before_;
  CellState empty_;
  uint64_t version_ = 0;
  // What the grid was built from, to tell a sight that would build it
  // again, or build it again but for its creatures.
  struct Part {
    uint32_t id;
    ThingKind kind;
    bool solid, building;
    Vec2 centre, lo, hi;
    bool of(const Thing& t) const;
  };
  enum class Alike { Nothing, Blocks, All };
  Alike alikeTo(const Sight& sight) const;
  void keepParts(const Sight& sight);
  std::vector<Part> blocks_, creatures_;
  uint64_t roster_ = 0;  // of the sight they are from: names stay with ids while it does
  uint64_t thingsChangedAt_ = 0;  // and its things' latest change
  struct Span {
    int lo = 0, hi = 0, bottom = 0, top = 0;  // columns and rows of the blocks
  };
  Span blockSpan_;
  std::vector<int> marked_;  // cells creatures cover
  std::vector<std::pair<int, uint32_t>> covered_, coveredBefore_;  // and the animals in them
  std::optional<Cell> playerCell_;
};

}  // namespace bot
