#pragma once
#include <string>
#include <vector>

#include "platform/Math.h"

namespace game {

class display;

// What one step of a lucky outcome does.
enum class OutcomeKind {
  Item,         // item template at each offset (top level)
  Block,        // block template at each offset (under blocksFolder)
  Cage,         // 11 blocks of the template around the cell
  CageWithChest,
  LadderTower,  // six ladders straight up
  ClearByName,  // remove what lies in the rectangle `at[0]`..`at[1]` and bears one of `names`
  ClearByTag,   // the same for everything tagged "block"
  Well,         // CreateBunar at `at[0]`; `withLava` picks lava or water
  Snow,         // SetSnow
};

// Extra touches on each created copy.
enum OutcomeTouch : unsigned {
  kNoTouch = 0,
  kPush = 1,        // the drop push on the item's body
  kMirrored = 2,    // negate the x scale
  kClosedDoor = 4,  // the closed-door picture
};

struct Offset {
  float dx, dy;
};

struct OutcomeStep {
  OutcomeKind kind = OutcomeKind::Item;
  int tmpl = -1;  // item or block template index
  std::vector<Offset> at;
  unsigned touches = kNoTouch;
  std::string signText;            // written on the sign's first child
  std::vector<std::string> names;  // ClearByName
  bool withLava = false;           // Well
};

inline constexpr int kAnyNumber = 0;

// One row of the table: level, lucky number (kAnyNumber: every number).
struct Outcome {
  int level;
  int number;
  std::vector<OutcomeStep> steps;
};

const std::vector<Outcome>& outcomeTable();
// The row for a pair, or nullptr when the pair has none.
const Outcome* outcomeFor(int level, int number);
// Block templates whose copies are lucky targets (zombi, creeper, tnt).
bool isCountedTemplate(int blockIndex);
// Carries out a row's steps, in order, around `pos`.
void performOutcome(display& world, const Outcome& outcome, engine::Vec3 pos);

}  // namespace game
