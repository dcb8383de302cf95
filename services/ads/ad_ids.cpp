/*
 * Reads the ad ids out of the JSON configuration by walking dotted keys. A table ties each key to
 * a description and to the AdIds field it fills, and one loop runs through it, so the checks and
 * the error wording are the same for every id.
 */
#include "services/ads/ad_ids.h"

#include <string_view>

namespace nf {
namespace {

// The value at a dotted key such as "ads.mainNetwork.appId", or null when a step is missing.
const Json* Lookup(const Json& config, std::string_view key) {
  // Points into `config` throughout and copies nothing, so the result is valid only as long as the
  // configuration is.
  const Json* node = &config;
  // Takes one step per turn: "ads.videoNetwork.gameId" goes to "ads", then "videoNetwork", then
  // "gameId", after which the key is empty and the loop ends.
  while (!key.empty()) {
    size_t dot = key.find('.');
    std::string step(key.substr(0, dot));
    // Both tests come before the indexing, so that only a member that exists is ever read.
    if (!node->is_object() || !node->contains(step)) return nullptr;
    node = &(*node)[step];
    key = dot == std::string_view::npos ? std::string_view() : key.substr(dot + 1);
  }
  return node;
}

// Writes `out` only on success. The error names the kind of value found, not the value itself.
Status ReadId(const Json& config, std::string_view key, std::string_view meaning, std::string& out) {
  const Json* value = Lookup(config, key);
  if (!value || !value->is_string() || value->get_ref<const std::string&>().empty()) {
    return Status::Error("the configuration's \"" + std::string(key) + "\" must be " + std::string(meaning) +
                         " (a non-empty string)" + (value ? ", got " + JsonKind(*value) : ", but it is missing"));
  }
  out = value->get<std::string>();
  return Status::Ok();
}

}  // namespace

// Stops at the first bad entry in table order and returns its error, so a caller never receives a
// partly filled AdIds.
Result<AdIds> ReadAdIds(const Json& config) {
  AdIds ids;
  struct Entry {
    std::string_view key;
    std::string_view meaning;
    std::string AdIds::*field;
  };
  // A new id needs a field in AdIds and a row here; without the row the field would stay empty and
  // no error would be raised.
  const Entry entries[] = {
      {"ads.mainNetwork.appId", "the main network's application id", &AdIds::appId},
      {"ads.mainNetwork.bannerUnitId", "the main network's banner ad-unit id", &AdIds::bannerUnitId},
      {"ads.mainNetwork.interstitialUnitId", "the main network's interstitial ad-unit id", &AdIds::interstitialUnitId},
      {"ads.mainNetwork.rewardedUnitId", "the main network's rewarded-video ad-unit id", &AdIds::rewardedUnitId},
      {"ads.mainNetwork.testAppId", "the main network's test application id", &AdIds::testAppId},
      {"ads.mainNetwork.testBannerUnitId", "the main network's test banner ad-unit id", &AdIds::testBannerUnitId},
      {"ads.mainNetwork.testInterstitialUnitId", "the main network's test interstitial ad-unit id",
       &AdIds::testInterstitialUnitId},
      {"ads.mainNetwork.testRewardedUnitId", "the main network's test rewarded-video ad-unit id",
       &AdIds::testRewardedUnitId},
      {"ads.mainNetwork.testDevices.galaxyE7", "a test-device id", &AdIds::testDeviceGalaxyE7},
      {"ads.mainNetwork.testDevices.J7", "a test-device id", &AdIds::testDeviceJ7},
      {"ads.mainNetwork.testDevices.galaxyTabA", "a test-device id", &AdIds::testDeviceGalaxyTabA},
      {"ads.mainNetwork.testDevices.other", "the placeholder test-device id", &AdIds::testDeviceOther},
      {"ads.videoNetwork.gameId", "the video network's game id", &AdIds::videoNetworkGameId},
  };
  for (const Entry& entry : entries) {
    if (Status read = ReadId(config, entry.key, entry.meaning, ids.*entry.field); !read) return read;
  }
  return ids;
}

}  // namespace nf
