// AdsManager: the one ad service — banner, interstitials and rewarded videos over the two
// networks, alternation between missions, routing of a video's outcome to the active scene's
// controller. Made in the splash, kept across loads; callers reach it as AdsManager::instance.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "services/ads/ad_ids.h"
#include "services/ads/ad_request.h"
#include "services/ads/main_ad_network.h"
#include "services/ads/retry_backoff.h"
#include "services/ads/video_ad_network.h"

namespace nf {

class AdsManager final : public Behaviour {
 public:
  enum class Mode { Live = 0, Test = 1 };
  enum class Priority {
    VideoNetwork = 0,  // the video network first
    MainNetwork = 1,   // the main network first
  };
  enum class TestingDevice { galaxyE7 = 0, J7 = 1, galaxyTabA = 2 };

  // The service object, set when it is created; empty before and once it is gone.
  inline static Ref<AdsManager> instance;

  AdsManager() = default;
  // A copy (Instantiate) carries the scene's settings only: the networks' objects and
  // the run's state belong to the original.
  AdsManager(const AdsManager& other);

  // ---- scene settings ----
  Mode gameMode = Mode::Live;                      // Test: the main network serves test ads
  TestingDevice device = TestingDevice::galaxyE7;  // picks the test-device id

  // ---- ids, from the configuration's "ads" section when the object is created ----
  bool isTestMode = false;                            // gameMode == Test
  std::string androidMainNetworkAppId;                // main network, live application id
  std::string androidMainNetworkBanner;               // main network, live banner ad-unit id
  std::string androidMainNetworkInterstitial;         // main network, live interstitial ad-unit id
  std::string androidMainNetworkRewarded;             // main network, live rewarded-video ad-unit id
  std::string testAppId;                              // main network, test application id
  std::string testBannerId;                           // main network, test banner ad-unit id
  std::string testInterstitialId;                     // main network, test interstitial ad-unit id
  std::string testRewardedId;                         // main network, test rewarded-video ad-unit id
  std::string androidVideoNetworkId;                  // the video network's game id (digits)
  std::string deviceID;                               // the test-device id in use, 32 hex digits
  std::string rewardedPlacementId = "rewardedVideo";  // the video network's rewarded placement
  std::string videoPlacementId = "video";             // the video network's video placement
  std::string appId;                                  // the application id in use (test or live), set at start
  std::string adUnitIdBanner;                         // the banner ad-unit id in use, set by RequestBanner
  std::string adUnitIdInterstitial;                   // the interstitial ad-unit id in use, set by RequestInterstitial
  std::string adUnitIdRewarded;  // the rewarded-video ad-unit id in use, set by RequestRewardBasedVideo

  // ---- run state ----
  std::unique_ptr<BannerView> bannerView;        // owned; replaced by each banner request
  std::unique_ptr<InterstitialAd> interstitial;  // owned; replaced by each interstitial request
  // The main network's app-wide rewarded-video object; the network owns it and outlives the service.
  RewardBasedVideoAd* rewardBasedVideo = nullptr;
  AdRequest video_request;  // the request last built for the rewarded video
  int counter = 0;          // alternation of ShowAlternateAd: 0 → interstitial next, otherwise video
  bool check = false;       // reward latch: false when a video opens, true once its reward is paid

  void Awake() override;
  void Start() override;

  // ---- operations the game calls ----
  void ShowBanner();
  void HideBanner();
  void DesroyBanner();
  void ShowInterstitial();
  void ShowVideoNetworkAd();
  void ShowAlternateAd();
  void ShowRewardedVideoOnPriority(Priority P);
  void ShowMainNetworkRewardedAd();
  void ShowVideoNetworkRewardedAd();
  Sequence ShowAdWhenReady();
  // Kept for the scenes' bindings: there is no third network.
  void ShowThirdNetworkAd();
  bool CheckRewardedVideoAvailability();

  void RequestBanner();
  void RequestInterstitial();
  void RequestVideoNetworkAd();
  void RequestRewardBasedVideo();
  AdRequest CreateAdRequest() const;

  // Waits for the video network's rewarded placement and shows it. One wait at a time:
  // a request made while one runs joins it.
  Sequence WaitForVideoNetworkRewardedAd();
  void HandleShowResultVideoNetwork(ShowResult result);

  // ---- routing to the active scene's controller ----
  void RewardedVideoNotAvailable();
  void GiveRewardedVideoRewardOnSuccessfullyComplete();
  void UserSkippedRewardedVideoAd();

  // ---- main network events, on the main thread ----
  void HandleAdLoaded();
  void HandleAdFailedToLoad(const std::string& message);
  void HandleAdOpened();
  void HandleAdClosed();
  void HandleAdLeftApplication();
  void HandleInterstitialLoaded();
  void HandleInterstitialFailedToLoad(const std::string& message);
  void HandleInterstitialOpened();
  void HandleInterstitialClosed();
  void HandleInterstitialLeftApplication();
  void HandleRewardBasedVideoLoaded();
  void HandleRewardBasedVideoFailedToLoad(const std::string& message);
  void HandleRewardBasedVideoOpened();
  void HandleRewardBasedVideoStarted();
  void HandleRewardBasedVideoRewarded(const Reward& reward);
  void HandleRewardBasedVideoClosed();
  void HandleRewardBasedVideoLeftApplication();

  // Whether a wait for the video network's rewarded placement runs.
  bool isWaitingForVideoNetwork() const { return videoNetworkWaitRunning_; }
  // Whether a failed rewarded-video load waits to be requested again.
  bool isRetryingRewardedVideo() const { return rewardedRetryPending_; }

  // A failed rewarded-video load is requested again after 1 s, then 2 s, 4 s … up to 60 s
  // while the loads keep failing; a load that succeeds starts the delays over.
  static constexpr float kFirstRewardedRetrySeconds = 1;
  static constexpr float kLongestRewardedRetrySeconds = 60;

 private:
  // A handler for a network event: it posts the call to the main-thread queue, so the
  // network may raise the event on any thread; a call for a removed service is dropped.
  template <class... Args>
  auto OnMainThread(void (AdsManager::*handler)(Args...));
  void SubscribeBannerEvents();
  void SubscribeInterstitialEvents();
  void SubscribeRewardBasedVideoEvents();
  bool MainNetworkRewardedLoaded() const;
  bool PlacementReady(const std::string& placementId) const;
  // Shows the placement's content if it is a showable ad; `finished` may be empty.
  void ShowPlacement(const std::string& placementId, std::function<void(ShowResult)> finished);
  // Requests the rewarded video again once `seconds` of unscaled time have passed.
  Sequence RetryRewardBasedVideoAfter(float seconds);

  // The world's networks (an engine system, which outlives every component); null when
  // the program installed none, and then the service serves nothing.
  MainAdNetwork* mainNetwork_ = nullptr;
  VideoAdNetwork* videoNetwork_ = nullptr;
  bool videoNetworkWaitRunning_ = false;
  RetryBackoff rewardedRetry_{kFirstRewardedRetrySeconds, kLongestRewardedRetrySeconds};
  bool rewardedRetryPending_ = false;  // one delayed request at a time
};

}  // namespace nf
