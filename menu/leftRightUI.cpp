/*
 * Steps the stored colour index and repaints the swatch. The store holds the real value: each
 * click reads it afresh, so both arrows stay in step without talking to each other.
 */
#include "menu/leftRightUI.h"

#include "menu/StickColors.h"
#include "platform/Engine.h"
#include "platform/Ui.h"
#include "world/SavedState.h"

namespace game {

namespace {
const char* kLeftArrow = "Left";
}

void leftRightUI::awake() {
  if (gameObject().name() != kLeftArrow) return;
  const int stored = engine().store().getInt(keys::stickColor, 1);
  if (!isStickColor(stored)) return;
  col = stored;
  tintSwatch(stored);
}

void leftRightUI::onClickLeft() { stepColor(-1); }
void leftRightUI::onClickRight() { stepColor(+1); }

void leftRightUI::stepColor(int step) {
  engine::Store& store = engine().store();
  const int stored = store.getInt(keys::stickColor, 1);
  if (!isStickColor(stored)) return;
  // Works on 0..3 and returns to 1..4. Adding the count keeps a left step from going negative: 1
  // with step -1 gives (0 - 1 + 4) % 4 + 1 = 4.
  const int next = (stored - 1 + step + kStickColorCount) % kStickColorCount + 1;
  store.setInt(keys::stickColor, next);
  engine::GameObject* left = leftButton.get();
  if (auto* keeper = left ? left->get<leftRightUI>() : nullptr) keeper->col = next;
  tintSwatch(next);
}

void leftRightUI::tintSwatch(int index) {
  engine::GameObject* swatch = color.get();
  auto* image = swatch ? swatch->get<engine::Image>() : nullptr;
  if (image) image->color = *stickColor(index);
}

}  // namespace game
