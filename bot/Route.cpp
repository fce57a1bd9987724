#include "bot/Route.h"

#include <algorithm>

#include "bot/Reading.h"

namespace bot {

namespace {

using namespace tactics;

constexpr int kLongestJump = 4;  // columns: three empty ones between, at a full run
constexpr double kStepUpCost = 0.45, kDropCost = 0.3, kFallRowCost = 0.06;
// Holes dug in the ground stay: dig only where nothing else goes.
constexpr double kDigCost = 1.5;
constexpr double kJumpCost[] = {0, 0, 0.5, 0.75, 1.0};     // by columns covered
constexpr double kVoidJumpRisk[] = {0, 0, 1.0, 3.0, 8.0};  // a miss there is the end
constexpr double kCreatureCost = 0.6;  // it will have moved, or been dealt with
// A step built to jump fire from is placed while standing below it, where a
// blast or a creature catches the player: only worth it to go round worse.
constexpr double kBuiltStepCost = 2.5;

using Edge = Planner::Edge;

// Makes room in `c` for the body: nothing, or a tap if it can be broken.
bool clearFor(const Terrain& t, Cell c, const RouteLimits& lim, Step& s, double& cost) {
  const CellState& st = t.at(c);
  if (st.fire) cost += lim.fireCost > 0 ? lim.fireCost : kFireCost;
  if (st.creature) cost += kCreatureCost;
  if (t.open(c)) return true;
  if (!lim.mayBreak || !st.breakable) return false;
  s.breaks.push_back(c);
  cost += kBreakCost;
  return true;
}

// Room for the body; in fire or coming out of it, also above it: each touch
// throws the player up, and it arrives in the next column still high.
bool bodyRoom(const Terrain& t, Cell from, Cell feet, const RouteLimits& lim, Step& s, double& cost) {
  if (!clearFor(t, feet, lim, s, cost) || !clearFor(t, feet.above(), lim, s, cost)) return false;
  return !(fireIn(t, feet) || fireIn(t, from)) || clearFor(t, feet.above(2), lim, s, cost);
}

double floorCost(const Terrain& t, Cell feet) { return t.at(feet.below()).hurts ? kHurtFloorCost : 0; }

// Nothing solid or loose anywhere in the cell: a block can go there.
bool buildable(const Terrain& t, Cell c) { return !t.at(c).occupied && !t.at(c).creature; }

void walk(const Terrain& t, Cell from, int d, const RouteLimits& lim, std::vector<Edge>& out) {
  Edge e{{Move::Walk, from, {from.col + d, from.row}, {}, {}}, kStepCost};
  const Cell to = e.step.to;
  if (!bodyRoom(t, from, to, lim, e.step, e.cost)) return;
  if (!t.floor(to.below())) {
    if (lim.blocks <= 0 || !buildable(t, to.below())) return;
    e.step.place = to.below();
    e.cost += kPlaceCost;
  }
  e.cost += floorCost(t, to);
  out.push_back(std::move(e));
}

void stepUp(const Terrain& t, Cell from, int d, const RouteLimits& lim, std::vector<Edge>& out) {
  Edge e{{Move::StepUp, from, {from.col + d, from.row + 1}, {}, {}}, kStepUpCost};
  const Cell to = e.step.to;
  if (!clearFor(t, from.above(2), lim, e.step, e.cost)) return;
  if (!bodyRoom(t, from, to, lim, e.step, e.cost)) return;
  // No step there: with fire just beyond, one built beside the feet makes a
  // spot to jump the fire from (out of a hole whose edge is on fire, where a
  // step up into the fire only throws the player back in).
  if (!t.floor(to.below())) {
    if (lim.blocks <= 0 || !buildable(t, to.below()) || !fireIn(t, to + Cell{d, 0})) return;
    e.step.place = to.below();
    e.cost += kPlaceCost + kBuiltStepCost;
  }
  // Fire met on the way up throws the player back down below the step, and
  // again at every try.
  if (fireIn(t, to)) e.cost += kFireCost;
  e.cost += floorCost(t, to);
  out.push_back(std::move(e));
}

void drop(const Terrain& t, Cell from, int d, const RouteLimits& lim, std::vector<Edge>& out) {
  const Cell edge{from.col + d, from.row};
  if (t.floor(edge.below()) || !t.open(edge) || !t.open(edge.above())) return;
  Cell feet;
  if (!t.landing(edge, feet)) return;
  Edge e{{Move::Drop, from, feet, {}, {}}, kDropCost + kFallRowCost * (from.row - feet.row)};
  e.cost += floorCost(t, feet);
  if (fireIn(t, feet)) e.cost += lim.fireCost > 0 ? lim.fireCost : kFireCost;
  out.push_back(std::move(e));
}

bool airClear(const Terrain& t, Cell c) { return t.open(c) && t.open(c.above()) && t.open(c.above(2)); }

bool overVoid(const Terrain& t, Cell c) {
  Cell feet;
  return !t.floor(c.below()) && !t.landing(c, feet);
}

// A tap from the player standing in `feet` reaches the cell.
bool withinTap(Cell feet, Cell c) { return distance(standingCentre(feet), Terrain::centreOf(c)) < kReach; }

// Across `span - 1` empty columns, landing level or one lower.
void jump(const Terrain& t, Cell from, int d, int span, const RouteLimits& lim, std::vector<Edge>& out) {
  // Fire throws a jumper off course: no take-off from inside it.
  if (!t.open(from.above(2)) || fireIn(t, from)) return;
  bool risky = false;
  for (int i = 1; i < span; ++i) {
    // A gap, or fire: its touch throws a walker back, so it is jumped like a gap.
    const Cell mid{from.col + d * i, from.row};
    const bool fire = fireIn(t, mid);
    if ((t.floor(mid.below()) && !fire) || !airClear(t, mid)) return;
    risky = risky || overVoid(t, mid);
  }
  for (int drop = 0; drop <= 1; ++drop) {
    const Cell to{from.col + d * span, from.row - drop};
    if (!t.floor(to.below()) || t.at(to).fire) continue;
    // The arc is still high over the landing column: room for the head there
    // too. Blocks there may go first if a tap reaches them from the take-off.
    Edge e{{Move::Jump, from, to, {}, {}}, kJumpCost[span] + (risky ? kVoidJumpRisk[span] : 0)};
    bool room = true;
    for (int k = 0; k <= 2 + drop && room; ++k)
      room = t.open(to.above(k)) || (!drop && withinTap(from, to.above(k)) && clearFor(t, to.above(k), lim, e.step, e.cost));
    if (!room) continue;
    e.cost += floorCost(t, to);
    out.push_back(std::move(e));
    return;
  }
}

void dig(const Terrain& t, Cell from, const RouteLimits& lim, std::vector<Edge>& out) {
  const Cell floorCell = from.below();
  if (!lim.mayBreak || !t.at(floorCell).breakable || t.at(floorCell).solids != 1) return;
  // After the tap the player falls through that cell to the next floor.
  for (int k = 1; k <= kLongestFall; ++k) {
    const Cell c = from.below(k);
    if (k > 1 && !t.open(c)) return;
    if (t.floor(c.below())) {
      Edge e{{Move::Dig, from, c, {floorCell}, {}}, kDigCost + kFallRowCost * k};
      e.cost += floorCost(t, c);
      out.push_back(std::move(e));
      return;
    }
  }
}

void neighbours(const Terrain& t, Cell from, const RouteLimits& lim, std::vector<Edge>& out) {
  out.clear();
  for (int d : {-1, 1}) {
    walk(t, from, d, lim, out);
    stepUp(t, from, d, lim, out);
    drop(t, from, d, lim, out);
    for (int span = 2; span <= kLongestJump; ++span) jump(t, from, d, span, lim, out);
  }
  dig(t, from, lim, out);
}

// Blocks placed so far after the step: a broken block of building stuff
// drops where the route goes and is picked up on the way.
int blocksAfter(const Terrain& t, const Step& s, int used) {
  int gained = 0;
  for (Cell c : s.breaks) gained += t.at(c).building ? 1 : 0;
  return std::max(0, used + (s.place ? 1 : 0) - gained);
}

}  // namespace

// Nodes cover the terrain's columns, the rows a route may reach and one
// layer per block placed.
void Planner::layOut(const Terrain& t, int blocks) {
  col0_ = t.firstCol();
  cols_ = t.lastCol() - t.firstCol() + 1;
  rows_ = 2 * kLongestFall + 64;
  row0_ = t.lowestRow() - kLongestFall - 2;
  layers_ = blocks + 1;
  visits_.clear();
  marked_ = 0;
  if (marks_.empty()) marks_.resize(256);
  if (++search_ == 0) {  // the marks wrapped: none may pass for this plan's
    for (Mark& m : marks_) m.search = 0;
    search_ = 1;
  }
}

int Planner::placeOf(Cell c) const {
  const int i = c.col - col0_, j = c.row - row0_;
  if (i < 0 || j < 0 || i >= cols_ || j >= rows_) return -1;
  return j * cols_ + i;
}

Planner::Mark& Planner::markOf(int place) {
  const size_t mask = marks_.size() - 1;
  for (size_t k = (uint32_t(place) * 2654435761u) & mask;; k = (k + 1) & mask) {
    Mark& m = marks_[k];
    if (m.search != search_ || m.place == place) return m;
  }
}

// Kept at most half full, so a look-up ends soon at an empty place.
void Planner::growMarks() {
  std::vector<Mark> old(marks_.size() * 2);
  old.swap(marks_);
  for (const Mark& m : old)
    if (m.search == search_) markOf(m.place) = m;
}

bool Planner::beaten(const Mark& m, int used, double cost) const {
  if (m.search != search_) return false;
  for (int u = 0; u <= used; ++u)
    if (m.visit[size_t(u)] >= 0 && visits_[size_t(m.visit[size_t(u)])].cost <= cost) return true;
  return false;
}

int Planner::visit(int place, int used, double cost, int parent, const Step& via, double viaCost) {
  Mark* m = &markOf(place);
  if (m->search != search_) {
    if (2 * (marked_ + 1) > marks_.size()) growMarks(), m = &markOf(place);
    ++marked_;
    m->search = search_, m->place = place;
    m->visit.fill(-1);
  }
  const int v = int(visits_.size());
  m->visit[size_t(used)] = v;
  visits_.push_back({cost, parent, place, used, via, 0});
  visits_.back().via.cost = viaCost;
  return v;
}

bool Route::walkedTo(Cell feet) {
  for (size_t k = 0; k < steps.size(); ++k) {
    const Step& s = steps[k];
    if (!s.breaks.empty() || s.place) return false;
    if (s.to != feet) continue;
    steps.erase(steps.begin(), steps.begin() + long(k) + 1);
    double g = 0;
    for (const Step& rest : steps) g += rest.cost;
    cost = g + goalCost;
    return true;
  }
  return false;
}

Route Planner::unwind(int v, double total) const {
  Route r;
  r.found = true;
  r.end = cell(visits_[size_t(v)].place);
  r.cost = total;
  r.goalCost = visits_[size_t(v)].goalCost;
  r.blocksUsed = visits_[size_t(v)].used;
  for (int k = v; visits_[size_t(k)].parent >= 0; k = visits_[size_t(k)].parent) r.steps.push_back(visits_[size_t(k)].via);
  std::reverse(r.steps.begin(), r.steps.end());
  return r;
}

// No goal is nearer than this: the columns still to cross, each at a walk's cost at least.
double Planner::leastToGo(Cell c, const RouteLimits& limits) const {
  if (!limits.toward || limits.toward->empty()) return 0;
  const float x = Terrain::centreOf(c).x;
  float across = 1e9f;
  for (Vec2 p : *limits.toward) across = std::min(across, std::fabs(p.x - x));
  return across > limits.reach ? kStepCost * double(across - limits.reach) / double(kGrid) : 0;
}

Route Planner::plan(const Terrain& terrain, Cell start, const GoalCost& goal, RouteLimits limits) {
  limits.blocks = std::clamp(limits.blocks, 0, kMostBlocksPlanned);
  layOut(terrain, limits.blocks);
  const int first = placeOf(start);
  if (first < 0) return {};
  const auto later = std::greater<>();
  open_.clear();
  long order = 0;
  open_.push_back({leastToGo(start, limits), order++, visit(first, 0, 0, -1, {}, 0)});
  while (!open_.empty()) {
    std::pop_heap(open_.begin(), open_.end(), later);
    const auto [f, seq, v] = open_.back();
    open_.pop_back();
    (void)seq;
    if (v < 0) return unwind(-1 - v, f);
    const double g = visits_[size_t(v)].cost;
    const int place = visits_[size_t(v)].place, used = visits_[size_t(v)].used;
    // Reached again for less since, or as cheaply with fewer blocks: that other visit goes on from it.
    const Mark& mark = markOf(place);
    if (mark.visit[size_t(used)] != v || (used > 0 && beaten(mark, used - 1, g)) || g > limits.maxCost) continue;
    const Cell here = cell(place);
    if (auto extra = goal(here)) {
      visits_[size_t(v)].goalCost = *extra;
      open_.push_back({g + *extra, order++, -1 - v});
      std::push_heap(open_.begin(), open_.end(), later);
    }
    RouteLimits left = limits;
    left.blocks = limits.blocks - used;
    neighbours(terrain, here, left, edges_);
    for (const Edge& e : edges_) {
      const int to = placeOf(e.step.to), after = blocksAfter(terrain, e.step, used);
      if (to < 0 || after >= layers_) continue;
      const double c = g + e.cost;
      if (beaten(markOf(to), after, c)) continue;
      open_.push_back({c + leastToGo(e.step.to, limits), order++, visit(to, after, c, v, e.step, e.cost)});
      std::push_heap(open_.begin(), open_.end(), later);
    }
  }
  return {};
}

}  // namespace bot
