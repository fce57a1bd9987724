/*
 * Fills in the completed panel each time it is enabled, from the level's target count and its
 * file, if it has one. The texts are set first, then the pictures are rebuilt from scratch;
 * without a display nothing is touched.
 */
#include "world/LuckyTally.h"

#include <algorithm>
#include <string>

#include "platform/Scene.h"
#include "platform/Ui.h"
#include "world/LevelFile.h"
#include "world/display.h"

namespace game {

using engine::GameObject;

namespace {
// One row of big pictures, or two rows of small ones; more do not fit.
constexpr int kOneRow = 8, kPerSmallRow = 16, kMaxShown = 2 * kPerSmallRow;
constexpr float kBigSide = 48, kSmallSide = 26, kSpacing = 1.25f;

void setText(const engine::ObjectRef& ref, const std::string& text) {
  if (GameObject* o = ref.get())
    if (auto* t = o->get<engine::Text>()) t->text = text;
}
}  // namespace

void LuckyTally::onEnable() {
  const display* d = display::find();
  if (!d) return;
  const int count = d->luckyCountLevel;
  setText(label, std::to_string(count) + (count == 1 ? " lucky target" : " lucky targets"));
  const LevelFile* file = d->fileLevel();
  setText(levelLine, file ? file->name : "Level " + std::to_string(d->globalLevel));
  fillIcons(count);
}

void LuckyTally::fillIcons(int count) {
  GameObject* row = icons.get();
  if (!row) return;
  engine::Scene& scene = *gameObject().scene();
  // Pictures from an earlier showing go first, or they would pile up.
  for (GameObject* old : row->children()) scene.destroy(*old);
  // Only the pictures are capped: 40 targets show 32, while the label still says 40.
  const int shown = std::clamp(count, 0, kMaxShown);
  const bool big = shown <= kOneRow;
  const int perRow = big ? kOneRow : kPerSmallRow;
  const float side = big ? kBigSide : kSmallSide, pitch = side * kSpacing;
  const int rows = (shown + perRow - 1) / perRow;
  for (int i = 0; i < shown; ++i) {
    const int r = i / perRow, inRow = std::min(perRow, shown - r * perRow);
    GameObject& icon = scene.create("luckyIcon" + std::to_string(i + 1), row);
    auto& rt = icon.add<engine::RectTransform>();
    rt.size = {side, side};
    // Centres each row on its own length. With 20 targets the second row holds 4, at -48.75,
    // -16.25, 16.25 and 48.75, and the rows sit at -15 and 15.
    rt.offset = {(float(i % perRow) - float(inRow - 1) / 2) * pitch, (float(r) - float(rows - 1) / 2) * (side + 4)};
    auto& img = icon.add<engine::Image>();
    img.sprite = picture;
    img.raycastTarget = false;
  }
}

}  // namespace game
