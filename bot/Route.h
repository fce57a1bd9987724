#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <tuple>
#include <type_traits>
#include <vector>

#include "bot/Tactics.h"
#include "bot/Terrain.h"

namespace bot {

// How the player gets from one standing cell to the next.
enum class Move {
  Walk,    // one column across, same height
  StepUp,  // one column across and one up: a jump onto the step
  Drop,    // off an edge, down to the first floor
  Jump,    // across a gap of one or two columns
  Dig,     // break the floor and fall through
};

// Blocks to tap away before a step, nearest first: the body's three cells
// and the head room of a step up at most.
class Breaks {
 public:
  Breaks() = default;
  Breaks(std::initializer_list<Cell> cells) {
    for (Cell c : cells) push_back(c);
  }
  void push_back(Cell c) {
    if (n_ < int(cells_.size())) cells_[size_t(n_++)] = c;
  }
  bool empty() const { return n_ == 0; }
  Cell front() const { return cells_[0]; }
  const Cell* begin() const { return cells_.data(); }
  const Cell* end() const { return cells_.data() + n_; }

 private:
  std::array<Cell, 4> cells_{};
  int n_ = 0;
};

struct Step {
  Move move = Move::Walk;
  Cell from, to;
  Breaks breaks;              // blocks to tap away first, nearest first
  std::optional<Cell> place;  // a floor to build first
  double cost = 0;            // of this step alone
  int dir() const { return to.col > from.col ? 1 : to.col < from.col ? -1 : 0; }
};

struct Route {
  bool found = false;
  std::vector<Step> steps;
  Cell end;
  double cost = 0;      // of the steps, then of ending where they end
  double goalCost = 0;  // the latter
  int blocksUsed = 0;

  // The player walked the route up to `feet`, with no block broken or
  // placed on the way: the rest is what a plan from there finds (the rest
  // of a cheapest way is a cheapest way), at its cost, added up as a plan
  // adds it. False, and nothing changed, if `feet` is not on it so.
  bool walkedTo(Cell feet);
};

// Extra cost of ending at a cell, or nothing if the cell is no goal. It
// refers to the callable it is made from, which outlives the plan: a lambda
// in the call (routes are planned many times a frame; nothing is copied).
class GoalCost {
 public:
  template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, GoalCost>)
  GoalCost(const F& f)  // NOLINT: made from any callable, like a function parameter
      : of_(&f), call_([](const void* of, Cell feet) { return (*static_cast<const F*>(of))(feet); }) {}
  std::optional<double> operator()(Cell feet) const { return call_(of_, feet); }

 private:
  const void* of_;
  std::optional<double> (*call_)(const void*, Cell);
};

struct RouteLimits {
  int blocks = 0;            // blocks the route may place
  bool mayBreak = true;
  double maxCost = 60;
  double fireCost = 0;       // 0: the usual; running from a blast, fire is the lesser harm
  // Every goal lies within `reach` across of one of these points: the search
  // goes toward them first (a step across costs at least a walk's), and
  // finds the same cheapest way sooner.
  const std::vector<Vec2>* toward = nullptr;
  float reach = 0;
};

// Finds the cheapest way from `start` (a standing cell) to a goal. A node is
// a cell and the blocks placed to get there; a plan reaches a few dozen of
// them: they are kept in a small table by cell, not in a grid of all of
// them (which costs more to touch than the search), and the table and lists
// keep their buffers from one plan to the next, so planning allocates
// nothing once they have grown. A cell reached for no more with no more
// blocks placed goes everywhere the later way could: the later one is not
// followed.
class Planner {
 public:
  Route plan(const Terrain& terrain, Cell start, const GoalCost& goal, RouteLimits limits = {});

  struct Edge {
    Step step;
    double cost = 0;
  };

 private:
  static constexpr int kLayers = tactics::kMostBlocksPlanned + 1;
  // A node reached at a cost: the step that got there and the one before.
  struct Visit {
    double cost = 0;
    int parent = -1;  // the visit it came from
    int place = 0;    // of its cell in the grid
    int used = 0;     // blocks placed
    Step via;
    double goalCost = 0;  // of ending here, once it is a goal
  };
  // A cell's best visit by blocks placed (-1: none), for the plan that
  // wrote it (older marks are empty).
  struct Mark {
    uint32_t search = 0;
    int place = 0;
    std::array<int, kLayers> visit;
  };
  // (cost, order, visit); visit -1 - v stands for "ending at visit v".
  using Entry = std::tuple<double, long, int>;

  void layOut(const Terrain& terrain, int blocks);
  int placeOf(Cell c) const;  // -1 outside the grid
  Cell cell(int place) const { return {place % cols_ + col0_, place / cols_ + row0_}; }
  Mark& markOf(int place);    // the cell's mark, or the empty one where it would go
  void growMarks();
  // A visit as cheap with as few blocks placed, or cheaper, is there already.
  bool beaten(const Mark& m, int used, double cost) const;
  int visit(int place, int used, double cost, int parent, const Step& via, double viaCost);
  Route unwind(int v, double total) const;
  double leastToGo(Cell c, const RouteLimits& limits) const;

  int col0_ = 0, row0_ = 0, cols_ = 0, rows_ = 0, layers_ = 0;
  uint32_t search_ = 0;
  std::vector<Mark> marks_;  // open addressing, a power of two long
  size_t marked_ = 0;        // cells of this plan in it
  std::vector<Visit> visits_;
  std::vector<Entry> open_;
  std::vector<Edge> edges_;
};

// The cheapest way from `start` (a standing cell) to a goal, or not found.
inline Route planRoute(const Terrain& terrain, Cell start, const GoalCost& goal, RouteLimits limits = {}) {
  return Planner().plan(terrain, start, goal, limits);
}

}  // namespace bot
