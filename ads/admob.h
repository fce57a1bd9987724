#pragma once
#include "ads/AdSettings.h"
#include "platform/Ads.h"
#include "platform/Component.h"

namespace game {

// The AdMob placements, on the main camera of both scenes: the banner at
// the top of the menu, and in the level scene one interstitial per scene
// load, shown when the player leaves the level. Ads run on phones only;
// elsewhere nothing here calls the service. The game never waits for an ad.
class admob : public engine::Behaviour<admob> {
 public:
  engine::AdHandle interstitial = 0;
  engine::AdHandle bannerView = 0;  // menu scene only
  bool loadGo = false;              // nothing uses it
  bool canContinue = false;         // on a phone once the interstitial exists
  AdMobSettings ids;                // scene: the ad unit ids

  void awake() override;

  void RequestBanner();
  void loadNewAd();
  void ShowBanner();
  void HideBanner();
  // Asks the interstitial to show; one that has not loaded simply does not.
  void showInit();
  bool interstitialLoaded() const;

  // The AdMob behaviour of the running scene's main camera, or nullptr.
  static admob* find();

 private:
  engine::AdMobService& service() const;
};

}  // namespace game
