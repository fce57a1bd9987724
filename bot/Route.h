#pragma once
#include <functional>
#include <optional>
#include <vector>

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

struct Step {
  Move move = Move::Walk;
  Cell from, to;
  std::vector<Cell> breaks;   // blocks to tap away first, nearest first
  std::optional<Cell> place;  // a floor to build first
  int dir() const { return to.col > from.col ? 1 : to.col < from.col ? -1 : 0; }
};

struct Route {
  bool found = false;
  std::vector<Step> steps;
  Cell end;
  double cost = 0;
  int blocksUsed = 0;
};

// Extra cost of ending at a cell, or nothing if the cell is no goal.
using GoalCost = std::function<std::optional<double>(Cell feet)>;

struct RouteLimits {
  int blocks = 0;            // blocks the route may place
  bool mayBreak = true;
  double maxCost = 60;
  double fireCost = 0;       // 0: the usual; running from a blast, fire is the lesser harm
};

// The cheapest way from `start` (a standing cell) to a goal, or not found.
Route planRoute(const Terrain& terrain, Cell start, const GoalCost& goal, RouteLimits limits = {});

}  // namespace bot
