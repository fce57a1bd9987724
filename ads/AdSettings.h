#pragma once
#include <string>

#include "platform/Platform.h"

namespace game {

// The game's own store page per platform, when a build wants one without a
// settings file: -DLUCKY_ANDROID_STORE_LINK="market://..." and so on.
#ifndef LUCKY_ANDROID_STORE_LINK
#define LUCKY_ANDROID_STORE_LINK ""
#endif
#ifndef LUCKY_IOS_STORE_LINK
#define LUCKY_IOS_STORE_LINK ""
#endif

// One value per phone platform; a desktop build has none.
struct PerPlatform {
  std::string android, ios;
  const std::string& on(engine::Platform p) const {
    static const std::string none;
    return p == engine::Platform::Android ? android : p == engine::Platform::IPhone ? ios : none;
  }
};

// The endpoints and identifiers of the advertising accounts and the
// cross-promotion lists: settings (--config), never logic. The built-in
// AdMob ids are the service's public test units, which serve test ads only;
// the MAX values are placeholders of our own. A release sets real ones.
struct AdMobSettings {
  PerPlatform interstitial{"ca-app-pub-3940256099942544/1033173712", "ca-app-pub-3940256099942544/4411468910"};
  PerPlatform banner{"ca-app-pub-3940256099942544/6300978111", "ca-app-pub-3940256099942544/2934735716"};
};

struct MaxSettings {
  std::string sdkKey = "development-placeholder-sdk-key";
  PerPlatform interstitial{"0000000000000000", ""};  // none on iOS, as shipped
};

// Empty addresses: the panels fetch nothing.
struct PromoSettings {
  PerPlatform weightedList;
  PerPlatform simpleList;
  PerPlatform ownStoreLink{LUCKY_ANDROID_STORE_LINK, LUCKY_IOS_STORE_LINK};
};

struct AdSettings {
  AdMobSettings admob;
  MaxSettings max;
  PromoSettings promo;
};

}  // namespace game
