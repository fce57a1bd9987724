/*
 * Starts the MAX service on whatever platform runs, but loads and shows an interstitial on phones
 * alone: awake sets canContinue there, and loading, the readiness test and showing depend on it.
 */
#include "ads/AppLovin.h"

#include "platform/Engine.h"
#include "platform/MainCamera.h"

namespace game {

AppLovin* AppLovin::find() { return engine::onMainCamera<AppLovin>(); }

void AppLovin::awake() {
  engine::MaxService& max = engine().ads().max();
  max.initialize(ids.sdkKey, kUserId, [] {});
  // Cleared first, so a desktop leaves through the return below with loading and showing switched
  // off.
  canContinue = false;
  const engine::Platform platform = engine().platform();
  if (platform != engine::Platform::Android && platform != engine::Platform::IPhone) return;
  bannerAdId.clear();
  initAdId = ids.interstitial.on(platform);
  canContinue = true;
  loadNewAd();
}

void AppLovin::loadNewAd() {
  if (canContinue) engine().ads().max().loadInterstitial(initAdId);
}

bool AppLovin::CheckInitLoaded() const { return canContinue && engine().ads().max().isInterstitialReady(initAdId); }

void AppLovin::showInit() {
  if (!CheckInitLoaded()) return;
  engine().ads().max().showInterstitial(initAdId);
  loadGo = true;
}

}  // namespace game
