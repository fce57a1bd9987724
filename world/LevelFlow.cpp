// The level's lucky targets, the outcome routine and the completed panel.
#include <cmath>
#include <string>

#include "hazards/Outcomes.h"
#include "platform/Engine.h"
#include "platform/Ui.h"
#include "player/stick.h"
#include "world/LuckyBlock.h"
#include "world/display.h"

namespace game {

using engine::GameObject;

namespace {

constexpr double kOutcomeDelay = 0.3;
constexpr double kCompletedDelay = 3;
constexpr double kCompletedHold = 1;
constexpr size_t kTimeTextChild = 6;

void setShown(GameObject* obj, bool shown) {
  if (obj) obj->setActive(shown);
}

GameObject* parentOf(const engine::ObjectRef& ref) {
  GameObject* o = ref.get();
  return o ? o->parent() : nullptr;
}

// Hundredths taken to the nearest integer (halfway to even, the default
// rounding mode), written without trailing zeros: 12.3, 45, 7.25.
std::string playTimeText(float seconds) {
  const long cents = std::lrint(std::nearbyint(seconds * 100.0f));
  std::string text = std::to_string(cents / 100);
  const long frac = std::labs(cents % 100);
  if (frac == 0) return text;
  if (frac % 10 == 0) return text + "." + std::to_string(frac / 10);
  return text + (frac < 10 ? ".0" : ".") + std::to_string(frac);
}

}  // namespace

void endLuckyTarget(bool& counted) {
  if (counted) return;
  counted = true;
  display* d = display::find();
  if (!d) return;
  ++d->luckyDestroyed;
  d->CheckIfLevelIsFinished();
}

engine::Routine display::waitAndCreateLuckyItem(engine::Vec3 pos, int hitIndex) {
  co_await engine::wait(kOutcomeDelay);
  if (const Outcome* outcome = outcomeOf(hitIndex)) performOutcome(*this, *outcome, pos);
  // The broken block counts whatever its outcome was, after the outcome's
  // own targets have raised the count.
  ++luckyDestroyed;
  CheckIfLevelIsFinished();
}

void display::CheckIfLevelIsFinished() {
  if (luckyDestroyed < luckyCountLevel) return;
  levelWon = true;
  startRoutine(waitAndShowCompleted());
}

engine::Routine display::waitAndShowCompleted() {
  co_await engine::wait(kCompletedDelay);
  stick* st = playerStick();
  if (!st || !st->live) co_return;  // died before the level was won
  encodeData();
  levelFinished = true;
  if (GameObject* panel = levelCompletedUI.get())
    if (GameObject* timeObj = panel->child(kTimeTextChild))
      if (auto* text = timeObj->get<engine::Text>()) text->text = "Time Played: " + playTimeText(scoreTimer) + "s";
  closeInventoryScreens();
  setShown(levelCompletedUI.get(), true);
  setShown(st->joy.get(), false);
  hideTouchControls();
  if (!inventoryShortButtons.empty()) setShown(parentOf(inventoryShortButtons[0]), false);
  setShown(parentOf(st->healthBar), false);
  setShown(&st->gameObject(), false);
  co_await engine::wait(kCompletedHold);
}

}  // namespace game
