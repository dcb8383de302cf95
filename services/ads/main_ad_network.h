// MainAdNetwork: what the game asks of the mobile ads network — initialise with an app id,
// a banner view, interstitials and the app-wide rewarded-video object, each loaded with a
// request and reporting through events. AdsManager calls it; the local network or an SDK implements it.
#pragma once

#include <memory>
#include <string>

#include "services/ads/ad_event.h"
#include "services/ads/ad_request.h"

namespace nf {

// The banner's size: the network's smart banner spans the screen's width.
enum class AdSize { SmartBanner };
// Where the banner sits on the screen.
enum class AdPosition { Top, Bottom };

// The events of a banner or an interstitial. They are raised on the network's thread.
struct AdViewEvents {
  AdEvent<> loaded;
  AdEvent<std::string> failedToLoad;  // the network's message
  AdEvent<> opened;                   // covers the screen (interstitial) or was tapped (banner)
  AdEvent<> closed;
  AdEvent<> leftApplication;  // the player followed the ad out of the game
};

// What a rewarded video pays, as the network reports it.
struct Reward {
  std::string type;   // the network's name of the reward, e.g. "coins"
  double amount = 0;  // how much of it
};

// The events of the rewarded-video object. They are raised on the network's thread.
struct RewardBasedVideoEvents {
  AdEvent<> loaded;
  AdEvent<std::string> failedToLoad;  // the network's message
  AdEvent<> opened;
  AdEvent<> started;
  AdEvent<Reward> rewarded;  // the video played to its end
  AdEvent<> closed;
  AdEvent<> leftApplication;
};

class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  // Releases the banner: it leaves the screen and raises no further events.
  virtual void Destroy() = 0;
  // Subscribe before loading.
  virtual AdViewEvents& events() = 0;
};

// One interstitial: loaded once, shown once.
class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  // Covers the screen with the loaded ad; does nothing when none is loaded.
  virtual void Show() = 0;
  virtual void Destroy() = 0;
  virtual AdViewEvents& events() = 0;
};

// The app-wide rewarded-video object: one per network, loaded again for every showing.
class RewardBasedVideoAd {
 public:
  virtual ~RewardBasedVideoAd() = default;
  virtual void LoadAd(const AdRequest& request, const std::string& adUnitId) = 0;
  virtual bool IsLoaded() const = 0;
  // Covers the screen with the loaded video; does nothing when none is loaded.
  virtual void Show() = 0;
  virtual RewardBasedVideoEvents& events() = 0;
};

class MainAdNetwork {
 public:
  virtual ~MainAdNetwork() = default;
  virtual void Initialize(const std::string& appId) = 0;
  virtual std::unique_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                       AdPosition position) = 0;
  virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
  // The same object for the whole run; it lives as long as the network.
  virtual RewardBasedVideoAd& RewardBasedVideo() = 0;
};

}  // namespace nf
