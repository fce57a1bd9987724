/*
 * Holds the thirty hand-made levels as data and tells what a level is made of and which column the
 * player starts in. Levels 1-27 are written out as runs of block templates, with small helpers as
 * shorthand, while 28-30 are computed by shaft. The first call of layoutFor builds the whole
 * table, and startColumn reads it through the same call. A level is found by its position in the
 * table, so the entries must stay in level order with none left out.
 */
#include "world/LevelLayouts.h"

#include <algorithm>
#include <array>

namespace game {

namespace {
using L = Look;

// Lucky blocks of levels 1-27 stand on row 0, in row 1.
std::vector<Cell> onTop(std::initializer_list<int> columns) {
  std::vector<Cell> out;
  for (int c : columns) out.push_back({c, 1});
  return out;
}

// One run per listed column, starting and ending there: singles(50, -1, {0, 3, 13}) gives three
// one-block runs in row -1.
std::vector<Run> singles(int tmpl, int row, std::initializer_list<int> columns) {
  std::vector<Run> out;
  for (int c : columns) out.push_back({tmpl, row, c, c});
  return out;
}

// Keeps the order of the parts and of the runs inside them, since ground is created in list order.
// Repeated runs are kept too, which level 16 needs for its doubled cell.
std::vector<Run> join(std::initializer_list<std::vector<Run>> parts) {
  std::vector<Run> out;
  for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Levels 28-30: a 5 x 10 shaft of one template with three lucky blocks inside.
Layout shaft(int level, int tmpl, std::vector<TreeSpot> trees, Look look) {
  // All in the middle column and listed from the top down, so the block in row -1 comes first in
  // luckyNumber order.
  const std::array<Cell, 3> luckyCells{{{0, -1}, {0, -4}, {0, -7}}};
  Layout l{level, {}, {}, std::move(trees), look};
  for (int row = 0; row >= -9; --row)
    for (int col = -2; col <= 2; ++col) {
      bool hole = std::any_of(luckyCells.begin(), luckyCells.end(),
                              [&](const Cell& c) { return c.column == col && c.row == row; });
      // Leaving out the lucky cells keeps two blocks from sharing one: 5 x 10 cells less 3 gives
      // 47 one-block runs.
      if (!hole) l.ground.push_back({tmpl, row, col, col});
    }
  l.lucky.assign(luckyCells.begin(), luckyCells.end());
  return l;
}

std::vector<Layout> makeLayouts() {
  std::vector<Layout> v;
  // A run reads {template, row, first column, last column}: {12, 0, -2, 7} fills ten cells of row
  // 0. After the ground come the lucky columns, the trees as {column, type} and the look.
  v.push_back({1, {{12, 0, -2, 7}, {0, -1, -2, 5}}, onTop({4}), {}, L::Day});
  // Row 0 skips column 4 while row -1 runs on beneath it, which leaves a pit one block deep.
  v.push_back({2, {{14, 0, -2, 3}, {14, 0, 5, 7}, {0, -1, -2, 7}}, onTop({3, 6}), {{-1, 0}}, L::Day});
  v.push_back({3, {{12, 0, -2, 3}, {12, 0, 6, 9}, {0, -1, -2, 7}}, onTop({2, 7}), {}, L::Day});
  v.push_back({4, {{31, 0, -2, 3}, {31, 0, 6, 9}, {31, -1, -2, 7}}, onTop({2, 7}), {}, L::Day});
  v.push_back({5, {{12, 0, -2, -1}, {6, 0, 0, 2}, {6, 0, 4, 5}, {6, 0, 7, 10}, {6, -1, -2, 8}}, onTop({4, 8}),
               {{-2, 0}}, L::Night});
  v.push_back({6, {{16, 0, -2, 5}, {16, 0, 7, 10}, {0, -1, -2, 9}}, onTop({4, 8}), {{2, 0}, {-1, 0}, {10, 0}},
               L::Day});
  v.push_back({7, {{0, 0, -2, 5}, {0, 0, 7, 12}, {0, -1, -2, 11}}, onTop({3, 7, 11}), {{-1, 0}}, L::Day});
  v.push_back({8, {{33, 0, -2, 12}, {28, -1, -2, 11}, {28, -2, -2, 11}}, onTop({3, 7, 11}), {{-2, 0}, {10, 0}},
               L::Day});
  v.push_back({9, {{30, 0, -2, 12}, {30, 1, -2, -2}, {30, 1, 12, 12}, {30, -1, -2, 11}}, onTop({2, 5, 8}),
               {{4, 0}}, L::Day});
  v.push_back({10, {{43, 0, -2, 13}, {16, -1, -2, 13}}, onTop({2, 5, 8}), {{-2, 0}}, L::Night});
  v.push_back({11, {{43, 0, -2, 13}, {16, -1, -2, 13}}, onTop({2, 7, 12}), {{-2, 0}}, L::Day});
  v.push_back({12, {{47, 0, -2, 13}, {47, -1, -2, 13}}, onTop({3, 7, 11}), {}, L::Night});
  v.push_back({13, {{48, 0, -2, 13}, {48, -1, -2, 13}}, onTop({3, 8, 13}), {{-2, 0}, {5, 0}, {9, 0}}, L::Day});
  // In row -1 the runs of template 0 leave columns 0, 2, 3, 7, 12 and 13 free, and the singles
  // fill exactly those. Changing a range here means changing the matching singles.
  v.push_back({14,
               join({{{12, 0, -2, 14}, {0, -1, -2, -1}, {0, -1, 1, 1}, {0, -1, 4, 6}, {0, -1, 8, 11}},
                     singles(50, -1, {0, 3, 13}), singles(51, -1, {2, 7, 12})}),
               onTop({3, 7, 11}), {{-2, 1}, {13, 1}}, L::Night});
  v.push_back({15, {{52, 0, -2, 14}, {52, -1, -2, 13}}, onTop({3, 7, 11}), {{-2, 0}, {5, 1}, {13, 1}}, L::Day});
  // Column -3 of row -1 is made twice on purpose: two blocks share that cell.
  v.push_back({16,
               join({{{53, 0, -2, 4}, {53, 0, 7, 14}},
                     {{53, -1, -3, -3}, {53, -1, -3, -3}, {53, -1, -2, 0}, {53, -1, 2, 2}, {53, -1, 4, 4},
                      {53, -1, 7, 8}, {53, -1, 10, 10}, {53, -1, 13, 14}},
                     {{6, -1, 1, 1}, {6, -1, 3, 3}, {6, -1, 9, 9}, {6, -1, 11, 12}}}),
               onTop({3, 8, 13}), {{-1, 0}, {11, 0}}, L::Night});
  v.push_back({17,
               join({{{6, 0, -2, 0}, {6, 0, 2, 4}, {6, 0, 6, 6}, {6, 0, 8, 12}, {6, 0, 14, 16}},
                     singles(54, 0, {1, 5, 7, 13}),
                     {{6, -1, -2, -2}, {6, -1, 0, 1}, {6, -1, 4, 8}, {6, -1, 10, 11}, {6, -1, 13, 16}},
                     {{54, -1, -1, -1}, {54, -1, 2, 3}, {54, -1, 9, 9}, {54, -1, 12, 12}}}),
               onTop({3, 8, 13}), {{5, 0}, {9, 0}}, L::Day});
  v.push_back({18, {{57, 0, -2, 16}, {57, -1, -2, 16}}, onTop({3, 8, 13}), {{5, 0}, {9, 0}}, L::Snow});
  // Both ground rows break off at columns 5-6 and 10-11, so these gaps have no floor. The singles
  // stand in row 1 and must keep clear of the lucky columns and the trees.
  v.push_back({19,
               join({{{12, 0, -2, 4}, {12, 0, 7, 9}, {12, 0, 12, 16}}, singles(55, 1, {0, 1, 4, 7, 12, 15, 16}),
                     {{0, -1, -2, 4}, {0, -1, 7, 9}, {0, -1, 12, 16}}}),
               onTop({3, 8, 13}), {{-2, 0}, {9, 0}}, L::Night});
  v.push_back({20, {{48, 0, -2, 24}, {48, -1, -2, 24}}, onTop({3, 9, 15, 21}), {{-2, 0}, {11, 0}, {17, 0}}, L::Day});
  v.push_back({21, {{53, 0, -2, 24}, {53, -1, -2, 24}}, onTop({3, 9, 15, 21}), {{-1, 0}, {11, 0}, {17, 0}}, L::Night});
  v.push_back({22, {{12, 0, -2, 24}, {58, -1, -2, 24}}, onTop({3, 9, 15, 21}), {{0, 0}, {7, 0}, {13, 0}}, L::Day});
  v.push_back({23, {{38, 0, -2, 24}, {38, -1, -2, 24}}, onTop({3, 9, 15, 21}), {{-2, 0}, {12, 0}}, L::Night});
  v.push_back({24, {{37, 0, -2, 24}, {37, -1, -2, 24}}, onTop({3, 9, 15, 21}), {{2, 0}, {10, 0}}, L::Day});
  v.push_back({25, {{59, 0, -2, 24}, {59, -1, -2, 24}}, onTop({3, 9, 15, 21}), {{-1, 0}, {7, 0}, {18, 0}}, L::Day});
  v.push_back({26, {{12, 0, -2, 24}, {0, -1, -2, 24}}, onTop({3, 9, 15, 21}), {{5, 0}, {18, 0}}, L::Night});
  v.push_back({27, {{60, 0, -2, 24}, {60, -1, -2, 24}}, onTop({3, 9, 15, 21}), {{2, 0}, {10, 0}, {18, 0}}, L::Day});
  v.push_back(shaft(28, 47, {{-2, 0}, {2, 0}}, L::Day));
  v.push_back(shaft(29, 53, {{1, 0}}, L::Night));
  v.push_back(shaft(30, 54, {{-1, 0}, {2, 0}}, L::Day));
  return v;
}
}  // namespace

const Layout* layoutFor(int level) {
  static const std::vector<Layout> layouts = makeLayouts();  // fixed content, built once
  // Checked before the cast and the unchecked index below, where level 0 would wrap to a huge
  // number. The pointer handed out stays valid because the table is constant and never grows.
  if (level < 1 || level > kLevelCount) return nullptr;
  return &layouts[size_t(level - 1)];
}

// Level 22, for example, has a trunk in column 0 and nothing in column 1, so it starts in column
// 1.
int startColumn(int level) {
  const Layout* l = layoutFor(level);
  for (int col : {0, 1, -1}) {
    if (!l) return col;
    bool trunk = std::any_of(l->trees.begin(), l->trees.end(), [&](const TreeSpot& t) { return t.column == col; });
    // Lucky blocks below row 1 are not in the way: the shafts have theirs under column 0, and
    // levels 28-30 still start there.
    bool lucky = std::any_of(l->lucky.begin(), l->lucky.end(),
                             [&](const Cell& c) { return c.column == col && c.row >= 1; });
    if (!trunk && !lucky) return col;
  }
  return 0;
}

}  // namespace game
