/*
 * Creates the interstitial on a phone, then uses the scene's name to decide between requesting a
 * banner and loading that interstitial. canContinue gates the later calls, so on a desktop they
 * return without reaching the service.
 */
#include "ads/admob.h"

#include "platform/Engine.h"
#include "platform/MainCamera.h"

namespace game {

namespace {
const char* kMenuScene = "Menu";
const char* kLevelScene = "Staza1";

bool isPhone(engine::Platform p) { return p == engine::Platform::Android || p == engine::Platform::IPhone; }
}  // namespace

admob* admob::find() { return engine::onMainCamera<admob>(); }

engine::AdMobService& admob::service() const { return engine().ads().admob(); }

void admob::awake() {
  canContinue = false;
  const engine::Platform platform = engine().platform();
  if (!isPhone(platform)) return;
  // The handle must exist before canContinue is set, since loading and showing pass it on with no
  // further check.
  interstitial = service().createInterstitial(ids.interstitial.on(platform));
  canContinue = true;
  const std::string& scene = gameObject().scene()->name();
  if (scene == kMenuScene) {
    RequestBanner();
  } else if (scene == kLevelScene) {
    loadNewAd();
  }
}

void admob::RequestBanner() {
  if (!canContinue) return;
  const std::string& id = ids.banner.on(engine().platform());
  // Without an id bannerView stays 0, which ShowBanner and HideBanner take as no banner; the same
  // holds in the level scene.
  if (id.empty()) return;
  bannerView = service().createBanner(id, engine::BannerPosition::Top);
  service().loadBanner(bannerView);
}

void admob::loadNewAd() {
  if (canContinue) service().loadInterstitial(interstitial);
}

void admob::ShowBanner() {
  if (canContinue && bannerView) service().showBanner(bannerView);
}

void admob::HideBanner() {
  if (canContinue && bannerView) service().hideBanner(bannerView);
}

void admob::showInit() {
  if (canContinue) service().showInterstitial(interstitial);
}

bool admob::interstitialLoaded() const { return canContinue && service().isInterstitialLoaded(interstitial); }

}  // namespace game
