/*
 * Describes AdsManager to the type registry through a callback that lists its members on a
 * TypeBuilder. Each entry pairs a string with a member pointer: the compiler checks that the
 * member exists, but nothing here checks the string against the names that scenes or buttons use.
 * The handlers for network events are listed beside the operations the game calls, so both kinds
 * can be reached by name.
 */
#include "services/register_services_types.h"

#include "engine/core/type_registry.h"
#include "services/ads_manager.h"

namespace nf {

void RegisterServicesTypes(TypeRegistry& types) {
  // This string is the type's registered name and does not follow the C++ class name. Renaming the
  // class leaves it valid, while changing the string cuts off whatever still refers to the old
  // one.
  types.Register<AdsManager>("AdsManager", [](TypeBuilder<AdsManager>& t) {
    // Only the two scene settings are listed as fields, the same ones a copy of the component
    // carries; the ids, the networks' objects and the run state stay out. Keep each string spelled
    // as it is, DesroyBanner included, because callers by name depend on the exact text. Methods
    // that take an argument or return a Sequence are listed in the same way as the plain ones. A
    // new method has to be added here before it can be reached by name.
    t.Field("gameMode", &AdsManager::gameMode)
        .Field("device", &AdsManager::device)
        .Method("ShowBanner", &AdsManager::ShowBanner)
        .Method("HideBanner", &AdsManager::HideBanner)
        .Method("DesroyBanner", &AdsManager::DesroyBanner)
        .Method("ShowInterstitial", &AdsManager::ShowInterstitial)
        .Method("ShowVideoNetworkAd", &AdsManager::ShowVideoNetworkAd)
        .Method("ShowAlternateAd", &AdsManager::ShowAlternateAd)
        .Method("ShowRewardedVideoOnPriority", &AdsManager::ShowRewardedVideoOnPriority)
        .Method("ShowMainNetworkRewardedAd", &AdsManager::ShowMainNetworkRewardedAd)
        .Method("ShowVideoNetworkRewardedAd", &AdsManager::ShowVideoNetworkRewardedAd)
        .Method("ShowAdWhenReady", &AdsManager::ShowAdWhenReady)
        .Method("ShowThirdNetworkAd", &AdsManager::ShowThirdNetworkAd)
        .Method("CheckRewardedVideoAvailability", &AdsManager::CheckRewardedVideoAvailability)
        .Method("RequestBanner", &AdsManager::RequestBanner)
        .Method("RequestInterstitial", &AdsManager::RequestInterstitial)
        .Method("RequestVideoNetworkAd", &AdsManager::RequestVideoNetworkAd)
        .Method("RequestRewardBasedVideo", &AdsManager::RequestRewardBasedVideo)
        .Method("WaitForVideoNetworkRewardedAd", &AdsManager::WaitForVideoNetworkRewardedAd)
        .Method("HandleShowResultVideoNetwork", &AdsManager::HandleShowResultVideoNetwork)
        .Method("RewardedVideoNotAvailable", &AdsManager::RewardedVideoNotAvailable)
        .Method("GiveRewardedVideoRewardOnSuccessfullyComplete",
                &AdsManager::GiveRewardedVideoRewardOnSuccessfullyComplete)
        .Method("UserSkippedRewardedVideoAd", &AdsManager::UserSkippedRewardedVideoAd)
        .Method("HandleAdLoaded", &AdsManager::HandleAdLoaded)
        .Method("HandleAdFailedToLoad", &AdsManager::HandleAdFailedToLoad)
        .Method("HandleAdOpened", &AdsManager::HandleAdOpened)
        .Method("HandleAdClosed", &AdsManager::HandleAdClosed)
        .Method("HandleAdLeftApplication", &AdsManager::HandleAdLeftApplication)
        .Method("HandleInterstitialLoaded", &AdsManager::HandleInterstitialLoaded)
        .Method("HandleInterstitialFailedToLoad", &AdsManager::HandleInterstitialFailedToLoad)
        .Method("HandleInterstitialOpened", &AdsManager::HandleInterstitialOpened)
        .Method("HandleInterstitialClosed", &AdsManager::HandleInterstitialClosed)
        .Method("HandleInterstitialLeftApplication", &AdsManager::HandleInterstitialLeftApplication)
        .Method("HandleRewardBasedVideoLoaded", &AdsManager::HandleRewardBasedVideoLoaded)
        .Method("HandleRewardBasedVideoFailedToLoad", &AdsManager::HandleRewardBasedVideoFailedToLoad)
        .Method("HandleRewardBasedVideoOpened", &AdsManager::HandleRewardBasedVideoOpened)
        .Method("HandleRewardBasedVideoStarted", &AdsManager::HandleRewardBasedVideoStarted)
        .Method("HandleRewardBasedVideoRewarded", &AdsManager::HandleRewardBasedVideoRewarded)
        .Method("HandleRewardBasedVideoClosed", &AdsManager::HandleRewardBasedVideoClosed)
        .Method("HandleRewardBasedVideoLeftApplication", &AdsManager::HandleRewardBasedVideoLeftApplication);
  });
}

}  // namespace nf
