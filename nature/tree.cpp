#include "nature/tree.h"

#include <array>

#include "nature/Cells.h"
#include "platform/Engine.h"
#include "world/Catalogue.h"
#include "world/LevelLayouts.h"
#include "world/display.h"

namespace game {

namespace {

constexpr float kGrowMin = 80, kGrowMax = 150;

// Crown cells in cells from the sapling: five wide on the lower row, three on
// the upper one (no top corners), column by column from the left, lower first.
struct CrownCell {
  int column, row;
};
constexpr std::array<CrownCell, 8> kCrown{{{-2, 2}, {-1, 2}, {-1, 3}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 2}}};

}  // namespace

void tree::awake() { startRoutine(waitAndTreeGrowUp()); }

engine::Routine tree::waitAndTreeGrowUp() {
  co_await engine::wait(engine().random().range(kGrowMin, kGrowMax));
  const engine::Vec3 p = gameObject().position();
  if (!cellIsFree(*gameObject().scene(), {p.x, p.y + kGrid})) {
    startNextTry();
    co_return;
  }
  growUp();
}

void tree::startNextTry() { startRoutine(waitAndTreeGrowUp()); }

// The trunk always stands; the crown leaves alone any cell already taken.
void tree::growUp() {
  display* world = display::find();
  engine::GameObject& self = gameObject();
  if (!world) return;
  const engine::Vec3 p = self.position();
  world->createBlock(kinds::wood, {p.x, p.y, 0});
  world->createBlock(kinds::wood, {p.x, p.y + kGrid, 0});
  for (const CrownCell& c : kCrown) {
    const engine::Vec2 at{p.x + float(c.column) * kGrid, p.y + float(c.row) * kGrid};
    if (cellIsFree(*self.scene(), at)) world->createBlock(kinds::leaves, {at.x, at.y, 0});
  }
  self.scene()->destroy(self);
}

}  // namespace game
