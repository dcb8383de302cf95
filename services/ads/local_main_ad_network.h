// LocalMainAdNetwork: the stand-in for the mobile ads network. Loads complete after the
// latency and fill unless the mode or a malformed id says otherwise; shown ads cover the
// LocalAdScreen; events come from the clock's thread. Made by LocalAdNetworks.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "services/ads/ads_mode.h"
#include "services/ads/local_ad_clock.h"
#include "services/ads/local_ad_screen.h"
#include "services/ads/local_ad_settings.h"
#include "services/ads/main_ad_network.h"

namespace nf {

class LocalMainAdNetwork final : public MainAdNetwork {
 public:
  // The network's id format: this fixed prefix, 16 digits of the publisher, "~" (an
  // application) or "/" (an ad unit), then 10 digits: 38 characters in all.
  static constexpr std::string_view kIdPrefix = "nf-test-ad-";
  static bool IsValidId(std::string_view id, char separator);

  // The clock, screen and settings outlive the network.
  LocalMainAdNetwork(LocalAdClock& clock, LocalAdScreen& screen, const LocalAdSettings& settings, AdsMode mode);
  ~LocalMainAdNetwork() override;

  void Initialize(const std::string& appId) override;
  std::unique_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size, AdPosition position) override;
  std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
  RewardBasedVideoAd& RewardBasedVideo() override;

  // How a load of `adUnitId` turns out, decided when it is asked for.
  struct LoadPlan {
    double latencySeconds;
    std::optional<std::string> failure;  // the failed-to-load message; empty: it fills
  };
  LoadPlan PlanLoad(const std::string& adUnitId) const;

 private:
  class LocalBanner;
  class LocalInterstitial;
  class LocalRewardedVideo;

  LocalAdClock& clock_;
  LocalAdScreen& screen_;
  const LocalAdSettings& settings_;
  const AdsMode mode_;
  mutable std::mutex mutex_;
  std::optional<std::string> appId_;  // set by Initialize
  uint64_t lastBannerId_ = 0;
  std::unique_ptr<LocalRewardedVideo> rewardedVideo_;
};

}  // namespace nf
