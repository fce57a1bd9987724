/*
 * Simulates two ad networks on a clock, without showing real ads, and records the calls made to
 * either. In the fakes a load only notes the time, and an ad counts as arrived once kFillDelay has
 * passed and filling is on. AdServices wraps whichever services it is given in recorders that log
 * a call and then pass it on.
 */
#include "platform/Ads.h"

namespace engine {

// --- the desktop stand-ins ---

bool FakeAdMob::arrived(const Unit& u) const {
  // A negative request time means that no load was asked for. An empty id never fills.
  return fill_ && !u.adUnitId.empty() && u.requestedAt >= 0 && clock_() >= u.requestedAt + kFillDelay;
}

// Unknown handles give null, which the callers treat as nothing to do.
FakeAdMob::Unit* FakeAdMob::unit(AdHandle h) {
  auto it = units_.find(h);
  return it == units_.end() ? nullptr : &it->second;
}

const FakeAdMob::Unit* FakeAdMob::unit(AdHandle h) const {
  auto it = units_.find(h);
  return it == units_.end() ? nullptr : &it->second;
}

AdHandle FakeAdMob::createInterstitial(const std::string& adUnitId) {
  units_[next_] = Unit{adUnitId};
  return next_++;
}

void FakeAdMob::loadInterstitial(AdHandle interstitial) {
  // Replaces the whole record, keeping only the id, so a used interstitial can be shown again once
  // the new request arrives.
  if (Unit* u = unit(interstitial)) *u = Unit{u->adUnitId, clock_()};
}

bool FakeAdMob::isInterstitialLoaded(AdHandle interstitial) const {
  const Unit* u = unit(interstitial);
  return u && !u->used && arrived(*u);
}

void FakeAdMob::showInterstitial(AdHandle interstitial) {
  if (!isInterstitialLoaded(interstitial)) return;
  // One load is good for one showing; the next needs another loadInterstitial.
  unit(interstitial)->used = true;
  ++shown_;
}

// Banners and interstitials share one map and one run of handles. The position plays no part here.
AdHandle FakeAdMob::createBanner(const std::string& adUnitId, BannerPosition) { return createInterstitial(adUnitId); }

void FakeAdMob::loadBanner(AdHandle banner) {
  // Only the time changes, unlike an interstitial's load, so a hidden banner stays hidden through
  // a reload.
  if (Unit* u = unit(banner)) u->requestedAt = clock_();
}

void FakeAdMob::showBanner(AdHandle banner) {
  if (Unit* u = unit(banner)) u->hidden = false;
}

void FakeAdMob::hideBanner(AdHandle banner) {
  if (Unit* u = unit(banner)) u->hidden = true;
}

bool FakeAdMob::bannerOnScreen(AdHandle banner) const {
  const Unit* u = unit(banner);
  // Hiding and arriving are independent: a banner shown before its ad arrives appears once the
  // delay is over.
  return u && !u->hidden && arrived(*u);
}

void FakeMax::initialize(const std::string&, const std::string&, std::function<void()> onInitialized) {
  // Calls back before initialize returns, so the caller must be ready for it by then.
  if (onInitialized) onInitialized();
}

// Loading again before the ad is ready restarts the delay.
void FakeMax::loadInterstitial(const std::string& adUnitId) { requestedAt_[adUnitId] = clock_(); }

bool FakeMax::isInterstitialReady(const std::string& adUnitId) const {
  auto it = requestedAt_.find(adUnitId);
  return fill_ && !adUnitId.empty() && it != requestedAt_.end() && clock_() >= it->second + kFillDelay;
}

void FakeMax::showInterstitial(const std::string& adUnitId) {
  if (!isInterstitialReady(adUnitId)) return;
  // Forgetting the request uses the ad up: isInterstitialReady is false until the next load.
  requestedAt_.erase(adUnitId);
  ++shown_;
}

// --- the record of calls ---

class AdServices::RecordingAdMob : public AdMobService {
 public:
  RecordingAdMob(std::unique_ptr<AdMobService> inner, std::vector<std::string>& calls)
      : inner_(std::move(inner)), calls_(calls) {}
  AdHandle createInterstitial(const std::string& adUnitId) override {
    calls_.push_back("admob.interstitial.create " + adUnitId);
    return inner_->createInterstitial(adUnitId);
  }
  void loadInterstitial(AdHandle h) override {
    calls_.push_back("admob.interstitial.load");
    inner_->loadInterstitial(h);
  }
  // Queries are passed on unrecorded, so polling does not fill the list.
  bool isInterstitialLoaded(AdHandle h) const override { return inner_->isInterstitialLoaded(h); }
  void showInterstitial(AdHandle h) override {
    // Logged before it is passed on, so the list also holds shows that the inner service ignores.
    calls_.push_back("admob.interstitial.show");
    inner_->showInterstitial(h);
  }
  AdHandle createBanner(const std::string& adUnitId, BannerPosition position) override {
    calls_.push_back("admob.banner.create " + adUnitId + " top");
    return inner_->createBanner(adUnitId, position);
  }
  void loadBanner(AdHandle h) override {
    calls_.push_back("admob.banner.load");
    inner_->loadBanner(h);
  }
  void showBanner(AdHandle h) override {
    calls_.push_back("admob.banner.show");
    inner_->showBanner(h);
  }
  void hideBanner(AdHandle h) override {
    calls_.push_back("admob.banner.hide");
    inner_->hideBanner(h);
  }

 private:
  std::unique_ptr<AdMobService> inner_;
  // Borrowed from AdServices, which must outlive every call made through this recorder.
  std::vector<std::string>& calls_;
};

class AdServices::RecordingMax : public MaxService {
 public:
  RecordingMax(std::unique_ptr<MaxService> inner, std::vector<std::string>& calls)
      : inner_(std::move(inner)), calls_(calls) {}
  void initialize(const std::string& sdkKey, const std::string& userId, std::function<void()> onInitialized) override {
    calls_.push_back("max.init " + sdkKey + " " + userId);
    // The callback is moved on, not kept; the inner service decides when it runs.
    inner_->initialize(sdkKey, userId, std::move(onInitialized));
  }
  void loadInterstitial(const std::string& adUnitId) override {
    calls_.push_back("max.interstitial.load " + adUnitId);
    inner_->loadInterstitial(adUnitId);
  }
  bool isInterstitialReady(const std::string& adUnitId) const override {
    return inner_->isInterstitialReady(adUnitId);
  }
  void showInterstitial(const std::string& adUnitId) override {
    calls_.push_back("max.interstitial.show " + adUnitId);
    inner_->showInterstitial(adUnitId);
  }

 private:
  std::unique_ptr<MaxService> inner_;
  std::vector<std::string>& calls_;
};

// Both recorders write to the same list, which keeps the order of calls across the two networks.
AdServices::AdServices(std::unique_ptr<AdMobService> admob, std::unique_ptr<MaxService> max)
    : admob_(std::make_unique<RecordingAdMob>(std::move(admob), calls_)),
      max_(std::make_unique<RecordingMax>(std::move(max), calls_)) {}

AdServices::~AdServices() = default;

}  // namespace engine
