#pragma once
#include <vector>

namespace game {

// One block template over a range of columns of one row.
struct Run {
  int tmpl;
  int row;
  int from, to;  // inclusive columns
};

struct Cell {
  int column, row;
};

struct TreeSpot {
  int column;
  int type;  // 0: wood trunk, 1: pale (wood3) trunk
};

enum class Look { Day, Night, Snow };

// A hand-made level: what the world manager builds before the first frame.
struct Layout {
  int level;
  std::vector<Run> ground;     // created first, in order
  std::vector<Cell> lucky;     // lucky blocks in luckyNumber order
  std::vector<TreeSpot> trees; // each stands in row 1
  Look look = Look::Day;
};

inline constexpr int kLevelCount = 30;
inline constexpr float kGrid = 1.6f;
// A tap acts on a cell nearer than this to the player.
inline constexpr float kReach = 4.0f;

// The layout of level 1..30, or nullptr for any other number.
const Layout* layoutFor(int level);
// The column the player starts in: the first of 0, 1, -1 with no trunk or lucky block.
int startColumn(int level);
// Cell centre: (1.6·k, 1.6·r), computed in double so positions print clean.
inline float cellCoord(int k) { return float(double(kGrid) * k); }

}  // namespace game
