// Garage, leaving and free cash: the back button with its video ad, the free-cash video
// and the ad service's reports of how it went.
//
// The ad service reports a video's outcome to whichever controller the active scene has,
// and the mission's revive and the free cash share its wait for a video. So a reward is
// paid here only for a free-cash request of this visit, once per request: a revive video
// finishing after the player came to the armory, or a second report of the same video,
// pays nothing.
#include "armory/garage.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
#include "services/ads_manager.h"
#include "state/cash.h"
#include "state/profile_keys.h"

namespace nf {

namespace {

constexpr int32_t kFreeCashReward = 100;

}  // namespace

void Garage::OnClickBack() {
  if (AdsManager* ads = AdsManager::instance.get()) ads->ShowVideoNetworkAd();
  PlayButtonClick();
  world().sceneManager().LoadScene(world().sceneManager().GetActiveScene().buildIndex - 1);
}

void Garage::OnClickWatchVideoFreeCoins() {
  videoCheck = true;
  freeCashRequested_ = true;
  if (AdsManager* ads = AdsManager::instance.get()) ads->ShowRewardedVideoOnPriority(AdsManager::Priority::MainNetwork);
}

void Garage::GiveRewardedVideoReward() {
  if (!freeCashRequested_) {
    log().Info("Garage: a rewarded video finished that the armory did not ask for; no cash is paid");
    return;
  }
  freeCashRequested_ = false;
  ShowStatus("Reward Given.");
  world().prefs().SetInt(ProfileKeys::CurrentCash, AddCash(StoredCash(), kFreeCashReward));
}

void Garage::VideoNotAvailable() {
  if (!videoCheck) return;
  videoCheck = false;
  ShowStatus("Video Not Available.");
}

void Garage::WatchFullVideo() {
  // The request has had its video: a later one pays only after a new request.
  freeCashRequested_ = false;
  ShowStatus("Watch Full Video.");
}

}  // namespace nf
