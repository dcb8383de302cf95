/*
 * Serves the game's ads from two networks: banner, interstitial and rewarded video from the main
 * one, placements from the video one. Awake reads the ids and finds the networks, Start
 * initialises them and makes the first requests, and the show methods use what has loaded. Network
 * events arrive on the networks' thread and reach the handlers through OnMainThread. A reward, a
 * skip or a missing video is passed to the mission or armory controller of the active scene.
 * Without networks, no ad is requested or shown.
 */
#include "services/ads_manager.h"

#include <charconv>
#include <utility>

#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "services/ads/ad_networks.h"
#include "services/rewarded_video_listener.h"

namespace nf {
namespace {

// The mission's place in the build order (assets/build.json).
constexpr int kMissionBuildIndex = 4;

// The amount as the number's shortest form: 1 → "1", 0.5 → "0.5".
std::string FormatAmount(double amount) {
  // to_chars writes no terminator, so the string is built from the range up to end. 32 characters
  // hold the shortest form of any double, 24 at the longest.
  char buffer[32];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, amount);
  return error == std::errc() ? std::string(buffer, end) : std::string();
}

// The first active listener of type T among the objects of the active scene.
template <class T>
T* FindInActiveScene(const World& world) {
  const Scene& active = world.activeScene();
  for (T* listener : world.FindObjectsOfType<T>()) {
    // The cast goes from the listener interface across to the Component side of the same object;
    // as a reference cast it throws when there is none. Comparing scene addresses leaves out
    // listeners in other scenes.
    if (&dynamic_cast<Component&>(*listener).gameObject().scene() == &active) return listener;
  }
  return nullptr;
}

bool MissionIsActive(World& world) { return world.sceneManager().GetActiveScene().buildIndex == kMissionBuildIndex; }

// Calls `onMission` on the mission controller when the mission is the active scene,
// `onArmory` on the armory controller otherwise; dropped when that controller is absent.
template <class OnMission, class OnArmory>
void Route(World& world, OnMission onMission, OnArmory onArmory) {
  if (MissionIsActive(world)) {
    if (auto* mission = FindInActiveScene<MissionRewardedVideoListener>(world)) onMission(*mission);
  } else if (auto* armory = FindInActiveScene<ArmoryRewardedVideoListener>(world)) {
    onArmory(*armory);
  }
}

}  // namespace

// Of this class's own fields, only the four configured ones are copied. The copy takes its ids and
// networks in its own Awake, so a banner or a pending retry is not carried over.
AdsManager::AdsManager(const AdsManager& other)
    : Behaviour(other),
      gameMode(other.gameMode),
      device(other.device),
      rewardedPlacementId(other.rewardedPlacementId),
      videoPlacementId(other.videoPlacementId) {}

template <class... Args>
auto AdsManager::OnMainThread(void (AdsManager::*handler)(Args...)) {
  // Queue and self are taken here, so the returned callable needs neither world() nor this when a
  // network thread calls it.
  MainThreadQueue* queue = &world().mainThread();
  Ref<AdsManager> self(this);
  return [queue, self, handler](Args... args) {
    // Args can be a reference, such as the const std::string& of the failed-to-load handlers. The
    // init capture copies the value, since the event's own string may be gone when the queue runs
    // the work. The Ref is resolved only then.
    queue->Post([self, handler, ... values = args] {
      if (AdsManager* service = self.get()) (service->*handler)(values...);
    });
  };
}

// ---- creation ----

void AdsManager::Awake() {
  instance = this;
  // A failed read is logged and nothing more: the id fields keep what they held, and the networks
  // are still looked up below.
  if (Result<AdIds> ids = ReadAdIds(world().config()); !ids) {
    log().Error("AdsManager: " + ids.message());
  } else {
    androidMainNetworkAppId = ids->appId;
    androidMainNetworkBanner = ids->bannerUnitId;
    androidMainNetworkInterstitial = ids->interstitialUnitId;
    androidMainNetworkRewarded = ids->rewardedUnitId;
    testAppId = ids->testAppId;
    testBannerId = ids->testBannerUnitId;
    testInterstitialId = ids->testInterstitialUnitId;
    testRewardedId = ids->testRewardedUnitId;
    androidVideoNetworkId = ids->videoNetworkGameId;
    switch (device) {
      case TestingDevice::galaxyE7:
        deviceID = ids->testDeviceGalaxyE7;
        break;
      case TestingDevice::J7:
        deviceID = ids->testDeviceJ7;
        break;
      case TestingDevice::galaxyTabA:
        deviceID = ids->testDeviceGalaxyTabA;
        break;
      default:
        deviceID = ids->testDeviceOther;
        break;
    }
  }
  isTestMode = gameMode == Mode::Test;
  // The service outlives scene loads, which is why the listeners are looked up anew for each
  // result instead of being kept.
  world().DontDestroyOnLoad(gameObject());

  if (auto* networks = world().GetSystem<AdNetworks>()) {
    mainNetwork_ = &networks->mainNetwork();
    videoNetwork_ = &networks->videoNetwork();
  } else {
    log().Error(
        "AdsManager: the world has no ad networks (the program installs them before the first frame); "
        "no ads are served");
  }
}

void AdsManager::Start() {
  if (!mainNetwork_) return;
  appId = isTestMode ? testAppId : androidMainNetworkAppId;
  // Initialize comes first, then the subscriptions, then the loads, so no event of a first load is
  // missed. The rewarded-video object is the same for the whole run and is subscribed once here;
  // banner and interstitial are new objects at each request and are subscribed there.
  mainNetwork_->Initialize(appId);
  rewardBasedVideo = &mainNetwork_->RewardBasedVideo();
  SubscribeRewardBasedVideoEvents();
  // Each request stands on its own: a load that fails reports through its events.
  RequestBanner();
  RequestInterstitial();
  RequestVideoNetworkAd();
  RequestRewardBasedVideo();
}

void AdsManager::SubscribeBannerEvents() {
  AdViewEvents& events = bannerView->events();
  events.loaded.Subscribe(OnMainThread(&AdsManager::HandleAdLoaded));
  events.failedToLoad.Subscribe(OnMainThread(&AdsManager::HandleAdFailedToLoad));
  events.opened.Subscribe(OnMainThread(&AdsManager::HandleAdOpened));
  events.closed.Subscribe(OnMainThread(&AdsManager::HandleAdClosed));
  events.leftApplication.Subscribe(OnMainThread(&AdsManager::HandleAdLeftApplication));
}

void AdsManager::SubscribeInterstitialEvents() {
  AdViewEvents& events = interstitial->events();
  events.loaded.Subscribe(OnMainThread(&AdsManager::HandleInterstitialLoaded));
  events.failedToLoad.Subscribe(OnMainThread(&AdsManager::HandleInterstitialFailedToLoad));
  events.opened.Subscribe(OnMainThread(&AdsManager::HandleInterstitialOpened));
  events.closed.Subscribe(OnMainThread(&AdsManager::HandleInterstitialClosed));
  events.leftApplication.Subscribe(OnMainThread(&AdsManager::HandleInterstitialLeftApplication));
}

void AdsManager::SubscribeRewardBasedVideoEvents() {
  RewardBasedVideoEvents& events = rewardBasedVideo->events();
  events.loaded.Subscribe(OnMainThread(&AdsManager::HandleRewardBasedVideoLoaded));
  events.failedToLoad.Subscribe(OnMainThread(&AdsManager::HandleRewardBasedVideoFailedToLoad));
  events.opened.Subscribe(OnMainThread(&AdsManager::HandleRewardBasedVideoOpened));
  events.started.Subscribe(OnMainThread(&AdsManager::HandleRewardBasedVideoStarted));
  events.rewarded.Subscribe(OnMainThread(&AdsManager::HandleRewardBasedVideoRewarded));
  events.closed.Subscribe(OnMainThread(&AdsManager::HandleRewardBasedVideoClosed));
  events.leftApplication.Subscribe(OnMainThread(&AdsManager::HandleRewardBasedVideoLeftApplication));
}

// ---- requests ----

AdRequest AdsManager::CreateAdRequest() const {
  return AdRequestBuilder()
      .AddTestDevice(AdRequest::kTestDeviceSimulator)
      .AddTestDevice(deviceID)
      .AddKeyword("game")
      .SetGender(Gender::Male)
      .SetBirthday(CalendarDate{1985, 1, 1})
      .TagForChildDirectedTreatment(false)
      .AddExtra("color_bg", "9B30FF")
      .Build();
}

void AdsManager::RequestBanner() {
  if (!mainNetwork_) return;
  adUnitIdBanner = isTestMode ? testBannerId : androidMainNetworkBanner;
  // The old view is released first: it leaves the screen and raises no more events, so two banners
  // are not up at once.
  if (bannerView) bannerView->Destroy();
  bannerView = mainNetwork_->CreateBannerView(adUnitIdBanner, AdSize::SmartBanner, AdPosition::Top);
  SubscribeBannerEvents();
  bannerView->LoadAd(CreateAdRequest());
}

void AdsManager::RequestInterstitial() {
  if (!mainNetwork_) return;
  adUnitIdInterstitial = isTestMode ? testInterstitialId : androidMainNetworkInterstitial;
  if (interstitial) interstitial->Destroy();
  interstitial = mainNetwork_->CreateInterstitial(adUnitIdInterstitial);
  SubscribeInterstitialEvents();
  interstitial->LoadAd(CreateAdRequest());
}

void AdsManager::RequestVideoNetworkAd() {
  if (!videoNetwork_) return;
  // The video network always runs in live mode, whatever gameMode says.
  videoNetwork_->Initialize(androidVideoNetworkId, false);
}

void AdsManager::RequestRewardBasedVideo() {
  if (!rewardBasedVideo) return;
  adUnitIdRewarded = isTestMode ? testRewardedId : androidMainNetworkRewarded;
  video_request = AdRequestBuilder().Build();
  rewardBasedVideo->LoadAd(video_request, adUnitIdRewarded);
}

// ---- showing ----

void AdsManager::ShowBanner() {
  if (bannerView) bannerView->Show();
}

void AdsManager::HideBanner() {
  if (bannerView) bannerView->Hide();
}

void AdsManager::DesroyBanner() {
  if (bannerView) bannerView->Destroy();
}

void AdsManager::ShowInterstitial() {
  if (interstitial && interstitial->IsLoaded()) {
    interstitial->Show();
  } else {
    // Nothing is shown by this call; the fresh request serves a later one. The closed handler only
    // logs, so this is also where the interstitial after a shown one is asked for.
    RequestInterstitial();
  }
}

void AdsManager::ShowVideoNetworkAd() {
  if (PlacementReady(videoPlacementId)) ShowPlacement(videoPlacementId, {});
}

void AdsManager::ShowAlternateAd() {
  // The turn passes whether or not an ad appears. From 0, the calls go interstitial (counter 1),
  // video (0), interstitial (1).
  if (counter != 0) {
    counter = 0;
    ShowVideoNetworkAd();
  } else {
    counter = 1;
    ShowInterstitial();
  }
}

// Polls four times a second with no time limit, then shows without a finish callback, so nothing
// is paid.
Sequence AdsManager::ShowAdWhenReady() {
  while (!PlacementReady(videoPlacementId)) co_await WaitForSeconds{0.25f};
  ShowPlacement(videoPlacementId, {});
}

void AdsManager::ShowThirdNetworkAd() {}

// ---- rewarded videos ----

void AdsManager::ShowRewardedVideoOnPriority(Priority P) {
  switch (P) {
    case Priority::MainNetwork:
      if (MainNetworkRewardedLoaded()) {
        ShowMainNetworkRewardedAd();
      } else {
        StartSequence(WaitForVideoNetworkRewardedAd());
        RequestRewardBasedVideo();
      }
      break;
    case Priority::VideoNetwork:
      if (PlacementReady(videoPlacementId)) {
        StartSequence(WaitForVideoNetworkRewardedAd());
      } else {
        ShowMainNetworkRewardedAd();
      }
      break;
  }
}

void AdsManager::ShowMainNetworkRewardedAd() {
  if (MainNetworkRewardedLoaded()) {
    rewardBasedVideo->Show();
  } else {
    RewardedVideoNotAvailable();
    RequestRewardBasedVideo();
  }
}

void AdsManager::ShowVideoNetworkRewardedAd() { StartSequence(WaitForVideoNetworkRewardedAd()); }

Sequence AdsManager::WaitForVideoNetworkRewardedAd() {
  // One wait at a time. Each request starting a wait of its own would, once the
  // placement got ready, show it once per request and pay once per video: five taps
  // on a revive button with no fill would mean five videos and five revives.
  if (videoNetworkWaitRunning_) co_return;
  videoNetworkWaitRunning_ = true;
  // Built after the early return, so a second call that gives up does not clear the first one's
  // flag. As a destructor it also runs when the sequence is destroyed mid-wait; the Ref covers a
  // service gone by then.
  struct ClearOnExit {
    Ref<AdsManager> owner;
    ~ClearOnExit() {
      if (AdsManager* service = owner.get()) service->videoNetworkWaitRunning_ = false;
    }
  } clear{Ref<AdsManager>(this)};

  // Frames go on while the game is paused, so the wait goes on during a pause.
  while (!PlacementReady(rewardedPlacementId)) {
    // Sent on every frame of the wait, so VideoNotAvailable has to bear being repeated.
    RewardedVideoNotAvailable();
    co_await NextFrame{};
  }
  // The network calls back on its own thread; OnMainThread brings the result to the handler. The
  // flag clears once the show is asked for, not when the video ends.
  ShowPlacement(rewardedPlacementId, OnMainThread(&AdsManager::HandleShowResultVideoNetwork));
}

// Finished pays and Skipped pays nothing, each telling the active controller; Failed is only
// logged.
void AdsManager::HandleShowResultVideoNetwork(ShowResult result) {
  switch (result) {
    case ShowResult::Failed:
      log().Error("The ad failed to be shown.");
      break;
    case ShowResult::Skipped:
      log().Info("The ad was skipped before reaching the end.");
      UserSkippedRewardedVideoAd();
      break;
    case ShowResult::Finished:
      log().Info("The ad was successfully shown.");
      GiveRewardedVideoRewardOnSuccessfullyComplete();
      break;
  }
}

// More than a query: a false answer also asks the main network for a video, so a later call can
// come out true.
bool AdsManager::CheckRewardedVideoAvailability() {
  if (MainNetworkRewardedLoaded() || PlacementReady(rewardedPlacementId)) return true;
  RequestRewardBasedVideo();
  return false;
}

bool AdsManager::MainNetworkRewardedLoaded() const { return rewardBasedVideo && rewardBasedVideo->IsLoaded(); }

bool AdsManager::PlacementReady(const std::string& placementId) const {
  return videoNetwork_ && videoNetwork_->IsReady(placementId);
}

void AdsManager::ShowPlacement(const std::string& placementId, std::function<void(ShowResult)> finished) {
  if (!videoNetwork_) return;
  std::unique_ptr<PlacementContent> content = videoNetwork_->GetPlacementContent(placementId);
  // An unready placement ends here and finished is dropped uncalled. The pointer needs no check,
  // as GetPlacementContent never returns null.
  if (!content->isShowableAd()) return;
  if (finished) {
    content->Show(std::move(finished));
  } else {
    content->Show();
  }
}

// ---- routing ----

void AdsManager::RewardedVideoNotAvailable() {
  Route(
      world(), [](MissionRewardedVideoListener& mission) { mission.VideoNotAvailable(); },
      [](ArmoryRewardedVideoListener& armory) { armory.VideoNotAvailable(); });
}

void AdsManager::GiveRewardedVideoRewardOnSuccessfullyComplete() {
  // The controller is picked when the result arrives, not when the video was asked for: after a
  // scene change the reward goes to the scene active now.
  Route(
      world(), [](MissionRewardedVideoListener& mission) { mission.GiveRewardedVideoReward(); },
      [](ArmoryRewardedVideoListener& armory) { armory.GiveRewardedVideoReward(); });
}

void AdsManager::UserSkippedRewardedVideoAd() {
  Route(
      world(), [](MissionRewardedVideoListener& mission) { mission.ShowFailedPanel(); },
      [](ArmoryRewardedVideoListener& armory) { armory.WatchFullVideo(); });
}

// ---- main network events ----

void AdsManager::HandleAdLoaded() { log().Info("HandleAdLoaded event received"); }

void AdsManager::HandleAdFailedToLoad(const std::string& message) {
  log().Info("HandleFailedToReceiveAd event received with message: " + message);
}

void AdsManager::HandleAdOpened() { log().Info("HandleAdOpened event received"); }

void AdsManager::HandleAdClosed() { log().Info("HandleAdClosed event received"); }

void AdsManager::HandleAdLeftApplication() { log().Info("HandleAdLeftApplication event received"); }

void AdsManager::HandleInterstitialLoaded() { log().Info("HandleInterstitialLoaded event received"); }

void AdsManager::HandleInterstitialFailedToLoad(const std::string& message) {
  log().Info("HandleInterstitialFailedToLoad event received with message: " + message);
}

void AdsManager::HandleInterstitialOpened() { log().Info("HandleInterstitialOpened event received"); }

void AdsManager::HandleInterstitialClosed() { log().Info("HandleInterstitialClosed event received"); }

void AdsManager::HandleInterstitialLeftApplication() { log().Info("HandleInterstitialLeftApplication event received"); }

void AdsManager::HandleRewardBasedVideoLoaded() {
  log().Info("HandleRewardBasedVideoLoaded event received");
  rewardedRetry_.Reset();
}

// Asking again at once would ask a network with no fill every frame or two; the request
// waits a growing delay instead, and failures while one waits add no second request.
void AdsManager::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
  log().Info("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
  // Tested before NextDelay, so an ignored failure does not double the delay. With a first delay
  // of 1 s and a cap of 5 s, scheduled retries would wait 1, 2, 4, 5, 5 s.
  if (rewardedRetryPending_) return;
  StartSequence(RetryRewardBasedVideoAfter(rewardedRetry_.NextDelay()));
}

Sequence AdsManager::RetryRewardBasedVideoAfter(float seconds) {
  rewardedRetryPending_ = true;
  co_await WaitForSecondsRealtime{seconds};
  // Cleared before the request, so a failure of that request can schedule the next retry.
  rewardedRetryPending_ = false;
  RequestRewardBasedVideo();
}

void AdsManager::HandleRewardBasedVideoOpened() {
  log().Info("HandleRewardBasedVideoOpened event received");
  // Allows one reward per showing: opened, rewarded, rewarded pays once, as the first reward sets
  // check and the second returns early.
  check = false;
}

void AdsManager::HandleRewardBasedVideoStarted() { log().Info("HandleRewardBasedVideoStarted event received"); }

void AdsManager::HandleRewardBasedVideoRewarded(const Reward& reward) {
  // The amount and type go to the log only; GiveRewardedVideoReward takes neither, so the listener
  // decides the payment.
  log().Info("HandleRewardBasedVideoRewarded event received for " + FormatAmount(reward.amount) + " " + reward.type);
  if (check) return;
  check = true;
  GiveRewardedVideoRewardOnSuccessfullyComplete();
  RequestRewardBasedVideo();
}

void AdsManager::HandleRewardBasedVideoClosed() {
  log().Info("HandleRewardBasedVideoClosed event received");
  // A video closed before its end raises no rewarded event, so the next load has to be asked for
  // here too.
  RequestRewardBasedVideo();
}

void AdsManager::HandleRewardBasedVideoLeftApplication() {
  log().Info("HandleRewardBasedVideoLeftApplication event received");
}

}  // namespace nf
