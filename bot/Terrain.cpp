#include "bot/Terrain.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <optional>

#include "bot/Tactics.h"

namespace bot {

namespace {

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
  if (!(std::fabs(v) < 1e6f)) return int(std::lround(v));
  const int whole = int(v);
  const float part = v - float(whole);
  return whole + (part >= 0.5f ? 1 : 0) - (part <= -0.5f ? 1 : 0);
}

}  // namespace

Cell Terrain::cellOf(Vec2 p) { return {nearest(p.x / tactics::kGrid), nearest(p.y / tactics::kGrid)}; }

Vec2 Terrain::centreOf(Cell c) { return {float(c.col * double(tactics::kGrid)), float(c.row * double(tactics::kGrid))}; }

bool Terrain::Part::of(const Thing& t) const {
  return id == t.id && kind == t.kind && solid == t.solid && building == t.building && centre == t.centre &&
         lo == t.lo && hi == t.hi;
}

// The blocks and creatures of the sight, and the player's cell, are what
// the last grid was built from.
bool Terrain::builtFrom(const Sight& sight) const {
  const std::optional<Cell> player =
      sight.player.present ? std::optional<Cell>(cellOf(sight.player.centre)) : std::nullopt;
  if (version_ == 0 || player != playerCell_ || sight.roster != roster_) return false;
  size_t n = 0;
  for (const Thing& t : sight.things) {
    if (!isGridBlock(t) && !isCreature(t.kind)) continue;
    if (n == parts_.size() || !parts_[n].of(t)) return false;
    ++n;
  }
  return n == parts_.size();
}

void Terrain::rebuild(const Sight& sight) {
  // Most frames nothing of the grid moves: the last one stands.
  if (builtFrom(sight)) return;
  parts_.clear();
  for (const Thing& t : sight.things)
    if (isGridBlock(t) || isCreature(t.kind))
      parts_.push_back({t.id, t.kind, t.solid, t.building, t.centre, t.lo, t.hi});
  roster_ = sight.roster;
  playerCell_ = sight.player.present ? std::optional<Cell>(cellOf(sight.player.centre)) : std::nullopt;
  int lo = 0, hi = 0, bottom = 0, top = 0;
  bool any = false;
  for (const Thing& t : sight.things) {
    if (!isGridBlock(t)) continue;
    Cell c = cellOf(t.centre);
    lo = any ? std::min(lo, c.col) : c.col;
    hi = any ? std::max(hi, c.col) : c.col;
    bottom = any ? std::min(bottom, c.row) : c.row;
    top = any ? std::max(top, c.row) : c.row;
    any = true;
  }
  if (sight.player.present) {
    Cell p = cellOf(sight.player.centre);
    lo = std::min(lo, p.col), hi = std::max(hi, p.col), top = std::max(top, p.row);
  }
  const int was[] = {lowRow_, col0_, cols_, row0_, rows_};
  cells_.swap(before_);
  lowRow_ = bottom;
  col0_ = lo - kMarginCols;
  cols_ = hi - lo + 1 + 2 * kMarginCols;
  row0_ = bottom - kRowsBelow;
  rows_ = top - bottom + 1 + kRowsBelow + kRowsAbove;
  cells_.assign(size_t(cols_) * size_t(rows_), CellState{});
  for (const Thing& t : sight.things) {
    if (isGridBlock(t))
      add(t);
    else if (isCreature(t.kind))
      markCreature(t);
  }
  const int now[] = {lowRow_, col0_, cols_, row0_, rows_};
  if (!std::equal(std::begin(was), std::end(was), std::begin(now)) || cells_.size() != before_.size() ||
      std::memcmp(cells_.data(), before_.data(), cells_.size() * sizeof(CellState)) != 0 || version_ == 0)
    ++version_;
}

int Terrain::indexOf(Cell c) const {
  const int i = c.col - col0_, j = c.row - row0_;
  if (i < 0 || j < 0 || i >= cols_ || j >= rows_) return -1;
  return j * cols_ + i;
}

const CellState& Terrain::at(Cell c) const {
  const int i = indexOf(c);
  return i < 0 ? empty_ : cells_[size_t(i)];
}

void Terrain::add(const Thing& t) {
  const int i = indexOf(cellOf(t.centre));
  if (i < 0) return;
  CellState& s = cells_[size_t(i)];
  s.occupied = true;
  s.fire = s.fire || t.kind == ThingKind::Fire;
  s.ladder = s.ladder || t.kind == ThingKind::Ladder;
  if (!t.solid) return;
  if (s.solids == 0) s.id = t.id;
  if (s.solids < UINT8_MAX) ++s.solids;
  s.hurts = s.hurts || t.kind == ThingKind::Lava || t.kind == ThingKind::Cactus;
  s.breakable = s.breakable && !untappable(t.name);
  s.building = goodForBuilding(t);
}

void Terrain::markCreature(const Thing& t) {
  const Cell a = cellOf(t.lo + Vec2{0.05f, 0.05f}), b = cellOf(t.hi - Vec2{0.05f, 0.05f});
  for (int col = a.col; col <= b.col; ++col)
    for (int row = a.row; row <= b.row; ++row)
      if (int i = indexOf({col, row}); i >= 0) {
        cells_[size_t(i)].creature = true;
        if (t.kind == ThingKind::Animal) cells_[size_t(i)].animal = t.id;
      }
}

bool Terrain::landing(Cell from, Cell& feet) const {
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

Cell Terrain::feetOf(const PlayerSight& p) const {
  const float footY = p.centre.y - tactics::kFootDrop;
  const int row = nearest((footY + tactics::kGrid / 2) / tactics::kGrid);
  const Cell nearest = cellOf(p.centre);
  const Cell feet{nearest.col, row};
  if (floor(feet.below())) return feet;
  // Standing on an edge: the foot may rest on the next column's block.
  const int side = p.centre.x > centreOf(nearest).x ? 1 : -1;
  const Cell beside{nearest.col + side, row};
  return floor(beside.below()) ? beside : feet;
}

}  // namespace bot
