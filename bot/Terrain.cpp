/*
 * Turns one frame's sight into a grid of block cells, doing only as much work as the changes since
 * the last frame call for. rebuild() keeps the grid, moves the creature marks alone or builds it
 * all again, after comparing the sight with the blocks and creatures kept from last time. add()
 * and markCreature() write to separate fields of the same cells, which is what lets creatures move
 * without touching blocks. version_ rises only when the cells or the layout come out different.
 */
#include "bot/Terrain.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <optional>

#include "bot/Tactics.h"

namespace bot {

namespace {

// From the lowest block's row, landing() reads at most 17 rows further down (a fall of 16 and the
// floor under it), within these 18.
constexpr int kMarginCols = 4, kRowsBelow = tactics::kLongestFall + 2, kRowsAbove = 10;

bool isCreature(ThingKind k) { return k == ThingKind::Zombie || k == ThingKind::Creeper || k == ThingKind::Animal; }

// Blocks of the level stand on the grid; creatures and items move.
bool isGridBlock(const Thing& t) { return !t.loose && !isCreature(t.kind) && t.kind != ThingKind::Item; }

bool untappable(const std::string& name) {
  return std::find(tactics::kUntappable.begin(), tactics::kUntappable.end(), name) != tactics::kUntappable.end();
}

bool goodForBuilding(const Thing& t) {
  return t.building && !tactics::notForBuilding(t.name);
}

// std::lround, halves away from zero, without the library call: every thing
// is placed on the grid every frame. Both parts of the subtraction are exact.
int nearest(float v) {
  // Negated so that NaN goes to the library too, along with values too large for the cast below.
  // For the rest, -2.5 gives whole -2 and part -0.5, hence -3.
  if (!(std::fabs(v) < 1e6f)) return int(std::lround(v));
  const int whole = int(v);
  const float part = v - float(whole);
  return whole + (part >= 0.5f ? 1 : 0) - (part <= -0.5f ? 1 : 0);
}

}  // namespace

Cell Terrain::cellOf(Vec2 p) { return {nearest(p.x / tactics::kGrid), nearest(p.y / tactics::kGrid)}; }

Vec2 Terrain::centreOf(Cell c) { return {float(c.col * double(tactics::kGrid)), float(c.row * double(tactics::kGrid))}; }

// Names are not compared, though they decide breakable and building: alikeTo() checks the roster
// first, which vouches for them. Anything else that add() or markCreature() comes to read must be
// compared here as well.
bool Terrain::Part::of(const Thing& t) const {
  return id == t.id && kind == t.kind && solid == t.solid && building == t.building && centre == t.centre &&
         lo == t.lo && hi == t.hi;
}

// How much of the grid's making the sight shares with the last one's: its
// blocks alone, or its creatures too.
Terrain::Alike Terrain::alikeTo(const Sight& sight) const {
  if (version_ == 0 || sight.roster != roster_) return Alike::Nothing;
  size_t blocks = 0, creatures = 0;
  bool sameCreatures = true;
  for (const Thing& t : sight.things) {
    if (isGridBlock(t)) {
      // Matched by position, so a changed order counts as a difference; it can matter, since the
      // first solid block gives a cell its id.
      if (blocks == blocks_.size() || !blocks_[blocks].of(t)) return Alike::Nothing;
      ++blocks;
    } else if (isCreature(t.kind)) {
      sameCreatures = sameCreatures && creatures < creatures_.size() && creatures_[creatures].of(t);
      ++creatures;
    }
  }
  if (blocks != blocks_.size()) return Alike::Nothing;
  return sameCreatures && creatures == creatures_.size() ? Alike::All : Alike::Blocks;
}

// The grid's rows and columns: round the blocks and the player, with margins.
Terrain::Layout Terrain::layoutFor(const std::optional<Cell>& player) const {
  int lo = blockSpan_.lo, hi = blockSpan_.hi, top = blockSpan_.top;
  if (player) lo = std::min(lo, player->col), hi = std::max(hi, player->col), top = std::max(top, player->row);
  const int bottom = blockSpan_.bottom;
  // Blocks in columns 0 to 20 and rows 0 to 3, with the player at column 22, row 5, give 31
  // columns from -4 and 34 rows from -18. The player never lowers the bottom.
  return {bottom, lo - kMarginCols, hi - lo + 1 + 2 * kMarginCols, bottom - kRowsBelow,
          top - bottom + 1 + kRowsBelow + kRowsAbove};
}

void Terrain::rebuild(const Sight& sight) {
  const std::optional<Cell> player =
      sight.player.present ? std::optional<Cell>(cellOf(sight.player.centre)) : std::nullopt;
  // Most frames nothing of the grid moves: the last one stands. Next most,
  // only creatures do: their marks move.
  if (sight.thingsChangedAt != 0 && sight.thingsChangedAt == thingsChangedAt_ && sight.roster == roster_ &&
      player == playerCell_ && version_ != 0)
    return;
  const Alike alike = alikeTo(sight);
  // Stored before the returns below, so the next frame with the same stamp can leave by the quick
  // test above.
  thingsChangedAt_ = sight.thingsChangedAt;
  if (alike == Alike::All && player == playerCell_) return;
  if (alike != Alike::Nothing && layoutFor(player) == layout()) {
    playerCell_ = player;
    return remarkCreatures(sight);
  }
  buildAnew(sight, player);
}

Terrain::Layout Terrain::layout() const { return {lowRow_, col0_, cols_, row0_, rows_}; }

void Terrain::keepParts(const Sight& sight) {
  blocks_.clear();
  creatures_.clear();
  for (const Thing& t : sight.things) {
    if (isGridBlock(t))
      blocks_.push_back({t.id, t.kind, t.solid, t.building, t.centre, t.lo, t.hi});
    else if (isCreature(t.kind))
      creatures_.push_back({t.id, t.kind, t.solid, t.building, t.centre, t.lo, t.hi});
  }
  roster_ = sight.roster;
}

void Terrain::buildAnew(const Sight& sight, const std::optional<Cell>& player) {
  keepParts(sight);
  playerCell_ = player;
  blockSpan_ = {};
  bool any = false;
  for (const Thing& t : sight.things) {
    if (!isGridBlock(t)) continue;
    const Cell c = cellOf(t.centre);
    Span& s = blockSpan_;
    s.lo = any ? std::min(s.lo, c.col) : c.col;
    s.hi = any ? std::max(s.hi, c.col) : c.col;
    s.bottom = any ? std::min(s.bottom, c.row) : c.row;
    s.top = any ? std::max(s.top, c.row) : c.row;
    any = true;
  }
  // The old layout has to be read before the fields are overwritten, and the new one only after
  // blockSpan_ is complete.
  const Layout was = layout(), now = layoutFor(player);
  cells_.swap(before_);
  lowRow_ = now.lowRow, col0_ = now.col0, cols_ = now.cols, row0_ = now.row0, rows_ = now.rows;
  cells_.assign(size_t(cols_) * size_t(rows_), CellState{});
  marked_.clear();
  for (const Thing& t : sight.things) {
    if (isGridBlock(t))
      add(t);
    else if (isCreature(t.kind))
      markCreature(t);
  }
  // The size test comes before memcmp, which would otherwise read past the shorter buffer.
  if (!(was == now) || cells_.size() != before_.size() ||
      std::memcmp(cells_.data(), before_.data(), cells_.size() * sizeof(CellState)) != 0 || version_ == 0)
    ++version_;
}

// Creatures are marks over the blocks (which never set them): the old ones
// go, the new ones come, and the grid changed if the cells they cover did.
void Terrain::remarkCreatures(const Sight& sight) {
  keepParts(sight);
  const auto cover = [&](std::vector<std::pair<int, uint32_t>>& cells) {
    cells.clear();
    for (int i : marked_) cells.push_back({i, cells_[size_t(i)].animal});
    std::sort(cells.begin(), cells.end());
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
  };
  // Taken before the marks are wiped. Sorting and removing repeats makes the comparison blind to
  // creature order and to two creatures sharing a cell, while another animal in the same cell
  // still counts as a change.
  cover(coveredBefore_);
  for (int i : marked_) cells_[size_t(i)].creature = false, cells_[size_t(i)].animal = 0;
  marked_.clear();
  for (const Thing& t : sight.things)
    if (isCreature(t.kind)) markCreature(t);
  cover(covered_);
  if (covered_ != coveredBefore_) ++version_;
}

void Terrain::add(const Thing& t) {
  const int i = indexOf(cellOf(t.centre));
  if (i < 0) return;
  CellState& s = cells_[size_t(i)];
  s.occupied = true;
  s.fire = s.fire || t.kind == ThingKind::Fire;
  s.ladder = s.ladder || t.kind == ThingKind::Ladder;
  // Things that are not solid keep the cell from being built in, but give no floor.
  if (!t.solid) return;
  if (s.solids == 0) s.id = t.id;
  // Stops at 255: wrapping to 0 would make a full cell look open.
  if (s.solids < UINT8_MAX) ++s.solids;
  s.hurts = s.hurts || t.kind == ThingKind::Lava || t.kind == ThingKind::Cactus;
  s.breakable = s.breakable && !untappable(t.name);
  s.building = goodForBuilding(t);
}

void Terrain::markCreature(const Thing& t) {
  // Drawn in a little, so a box that only touches a border stays out of the next cell: a right
  // edge at 0.8 would round to column 1, but 0.75 gives column 0.
  const Cell a = cellOf(t.lo + Vec2{0.05f, 0.05f}), b = cellOf(t.hi - Vec2{0.05f, 0.05f});
  for (int col = a.col; col <= b.col; ++col)
    for (int row = a.row; row <= b.row; ++row)
      if (int i = indexOf({col, row}); i >= 0) {
        marked_.push_back(i);
        cells_[size_t(i)].creature = true;
        if (t.kind == ThingKind::Animal) cells_[size_t(i)].animal = t.id;
      }
}

Cell Terrain::feetOf(const PlayerSight& p) const {
  const float footY = p.centre.y - tactics::kFootDrop;
  // Half a block up from the feet is the middle of the cell they stand in: a centre at 2.0 has
  // feet at 0.8, on top of row 0, and 1.6 / 1.6 gives row 1.
  const int row = nearest((footY + tactics::kGrid / 2) / tactics::kGrid);
  const Cell nearest = cellOf(p.centre);
  const Cell feet{nearest.col, row};
  if (floor(feet.below())) return feet;
  // Standing on an edge: the foot may rest on the next column's block.
  const int side = p.centre.x > centreOf(nearest).x ? 1 : -1;
  const Cell beside{nearest.col + side, row};
  // With no floor on either side, as in mid-air, the player's own column is the answer.
  return floor(beside.below()) ? beside : feet;
}

}  // namespace bot
