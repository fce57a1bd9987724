#pragma once
#include <string>

#include "ads/AdSettings.h"
#include "platform/Component.h"

namespace game {

// The AppLovin MAX interstitial, on the menu scene's main camera: loaded
// when the menu starts, shown on play when it is ready. Off the phones it
// only starts the service.
class AppLovin : public engine::Behaviour<AppLovin> {
 public:
  static constexpr const char* kUserId = "USER_ID";  // the same for every player

  std::string initAdId;    // the interstitial ad unit in use
  std::string bannerAdId;  // emptied on phones: no MAX banner there
  bool loadGo = false;     // set once an interstitial was shown; nothing reads it
  float loadTimer = 0;     // nothing uses it
  bool canContinue = false;
  MaxSettings ids;         // scene: the SDK key and ad unit ids

  void awake() override;

  void loadNewAd();
  bool CheckInitLoaded() const;
  // Shows the interstitial only if it is ready; never waits for one.
  void showInit();

  static AppLovin* find();
};

}  // namespace game
