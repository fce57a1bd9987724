#pragma once
#include <string>

#include "platform/Platform.h"

namespace game {

// This game's own store page per platform: settings, not logic. Override
// at build time with -DLUCKY_ANDROID_STORE_LINK="..." / -DLUCKY_IOS_STORE_LINK="...".
#ifndef LUCKY_ANDROID_STORE_LINK
#define LUCKY_ANDROID_STORE_LINK ""
#endif
#ifndef LUCKY_IOS_STORE_LINK
#define LUCKY_IOS_STORE_LINK ""
#endif

inline std::string storePageLink(engine::Platform p) {
  switch (p) {
    case engine::Platform::Android: return LUCKY_ANDROID_STORE_LINK;
    case engine::Platform::IPhone: return LUCKY_IOS_STORE_LINK;
    default: return "";
  }
}

}  // namespace game
