// AdIds: the ids the ad service hands to the networks — the main network's app and ad-unit
// ids (live and test), the test devices and the video network's game id. They live in the
// run's configuration ("ads" in assets/config.json), never in code; AdsManager reads them.
#pragma once

#include <string>

#include "engine/core/field_codec.h"
#include "engine/core/status.h"

namespace nf {

struct AdIds {
  // Main network, live: "ads.mainNetwork.appId", "…bannerUnitId", "…interstitialUnitId", "…rewardedUnitId".
  std::string appId;
  std::string bannerUnitId;
  std::string interstitialUnitId;
  std::string rewardedUnitId;
  // Main network, test: "ads.mainNetwork.testAppId" and the three "test…UnitId".
  std::string testAppId;
  std::string testBannerUnitId;
  std::string testInterstitialUnitId;
  std::string testRewardedUnitId;
  // Test devices, 32 hex digits each: "ads.mainNetwork.testDevices.galaxyE7", "…J7", "…galaxyTabA",
  // and "…other", the placeholder for any other device.
  std::string testDeviceGalaxyE7;
  std::string testDeviceJ7;
  std::string testDeviceGalaxyTabA;
  std::string testDeviceOther;
  // Video network: "ads.videoNetwork.gameId".
  std::string videoNetworkGameId;
};

// Reads every id from the configuration; a missing or non-string id is an error that
// names its key.
Result<AdIds> ReadAdIds(const Json& config);

}  // namespace nf
