// The world manager's way to the AdMob interstitial of its scene.
#include "ads/admob.h"
#include "platform/Engine.h"
#include "world/display.h"

namespace game {

namespace {
constexpr double kTimedAdDelay = 1.0;
}

void display::showAd() {
  if (admob* ads = admob::find()) ads->showInit();
}

void display::ShowAdWithTimerVoid() { startRoutine(showAdWithTimer()); }

engine::Routine display::showAdWithTimer() {
  co_await engine::wait(kTimedAdDelay);
  const admob* ads = admob::find();
  if (ads && ads->interstitialLoaded()) showAd();
}

}  // namespace game
