#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// An interstitial or banner as the ad service knows it; 0 is none.
using AdHandle = int;

enum class BannerPosition { Top };

// The calls the game makes to the AdMob client library. Nothing here waits:
// a load is a request, and what arrives shows up in isInterstitialLoaded.
class AdMobService {
 public:
  virtual ~AdMobService() = default;
  virtual AdHandle createInterstitial(const std::string& adUnitId) = 0;
  virtual void loadInterstitial(AdHandle interstitial) = 0;
  virtual bool isInterstitialLoaded(AdHandle interstitial) const = 0;
  // Shows it if it has loaded; otherwise nothing happens.
  virtual void showInterstitial(AdHandle interstitial) = 0;
  virtual AdHandle createBanner(const std::string& adUnitId, BannerPosition position) = 0;
  // The banner shows itself once loaded, unless it has been hidden.
  virtual void loadBanner(AdHandle banner) = 0;
  virtual void showBanner(AdHandle banner) = 0;
  virtual void hideBanner(AdHandle banner) = 0;
};

// The calls the game makes to the AppLovin MAX client library.
class MaxService {
 public:
  virtual ~MaxService() = default;
  virtual void initialize(const std::string& sdkKey, const std::string& userId,
                          std::function<void()> onInitialized) = 0;
  virtual void loadInterstitial(const std::string& adUnitId) = 0;
  virtual bool isInterstitialReady(const std::string& adUnitId) const = 0;
  virtual void showInterstitial(const std::string& adUnitId) = 0;
};

// Stand-ins for the phone libraries on desktop builds: every load succeeds
// (fill) or fails (no fill) `kFillDelay` seconds of game time after it was
// asked for, a shown ad is used up, and nothing is ever drawn.
class FakeAdMob : public AdMobService {
 public:
  FakeAdMob(std::function<double()> clock, bool fill) : clock_(std::move(clock)), fill_(fill) {}
  AdHandle createInterstitial(const std::string& adUnitId) override;
  void loadInterstitial(AdHandle interstitial) override;
  bool isInterstitialLoaded(AdHandle interstitial) const override;
  void showInterstitial(AdHandle interstitial) override;
  AdHandle createBanner(const std::string& adUnitId, BannerPosition position) override;
  void loadBanner(AdHandle banner) override;
  void showBanner(AdHandle banner) override;
  void hideBanner(AdHandle banner) override;

  int interstitialsShown() const { return shown_; }
  // A banner that has loaded and is not hidden.
  bool bannerOnScreen(AdHandle banner) const;

 private:
  struct Unit {
    std::string adUnitId;
    double requestedAt = -1;  // -1: never loaded
    bool used = false;        // an interstitial that was shown
    bool hidden = false;      // a banner that was hidden
  };
  bool arrived(const Unit& u) const;
  Unit* unit(AdHandle h);
  const Unit* unit(AdHandle h) const;

  std::function<double()> clock_;
  bool fill_;
  std::map<AdHandle, Unit> units_;
  AdHandle next_ = 1;
  int shown_ = 0;
};

class FakeMax : public MaxService {
 public:
  FakeMax(std::function<double()> clock, bool fill) : clock_(std::move(clock)), fill_(fill) {}
  void initialize(const std::string& sdkKey, const std::string& userId, std::function<void()> onInitialized) override;
  void loadInterstitial(const std::string& adUnitId) override;
  bool isInterstitialReady(const std::string& adUnitId) const override;
  void showInterstitial(const std::string& adUnitId) override;

  int interstitialsShown() const { return shown_; }

 private:
  std::function<double()> clock_;
  bool fill_;
  std::map<std::string, double> requestedAt_;  // by ad unit id, until shown
  int shown_ = 0;
};

inline constexpr double kFillDelay = 0.5;

// Both services, with a record of every call the game made to them since
// the process started, in the services' own words ("admob.banner.hide",
// "max.init KEY USER_ID", ...). Queries are not calls and are not kept.
class AdServices {
 public:
  AdServices(std::unique_ptr<AdMobService> admob, std::unique_ptr<MaxService> max);
  ~AdServices();
  AdServices(const AdServices&) = delete;
  AdServices& operator=(const AdServices&) = delete;

  AdMobService& admob() { return *admob_; }
  MaxService& max() { return *max_; }
  const std::vector<std::string>& calls() const { return calls_; }

 private:
  class RecordingAdMob;
  class RecordingMax;
  std::vector<std::string> calls_;
  std::unique_ptr<AdMobService> admob_;
  std::unique_ptr<MaxService> max_;
};

}  // namespace engine
