/*
 * Validates the configuration document from the outside in and stops at the first fault.
 * CheckConfig handles the top level and hands the "ads" part to CheckAds, which checks the key
 * names of its sections before it has ReadAdIds and ReadLocalAdSettings interpret the values. The
 * helpers name the dotted key in their errors, and CheckConfig puts the label in front.
 * LoadConfigFile adds the reading of the file and uses its path as that label.
 */
#include "app/config_file.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <string_view>

#include "engine/core/json_file.h"
#include "services/ads/ad_ids.h"
#include "services/ads/local_ad_settings.h"
#include "services/ads/local_main_ad_network.h"

namespace nf {
namespace {

constexpr std::size_t kTestDeviceIdDigits = 32;

// "\"text\"", built by appending: GCC 12 warns falsely (-Wrestrict) on "literal" + std::string.
std::string Quoted(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  return quoted.append("\"").append(text).append("\"");
}

// The first key of `object` (at the dotted `where`) that is not in `known`.
Status RefuseUnknownKeys(const Json& object, std::string_view where, std::initializer_list<std::string_view> known) {
  // A misspelt key would otherwise be ignored without a word. A stray "id" gives:
  // "ads.videoNetwork": unknown key "id" (the keys here are: gameId). At the top level `where` is
  // empty and the prefix is dropped.
  for (const auto& item : object.items()) {
    if (std::find(known.begin(), known.end(), item.key()) != known.end()) continue;
    std::string message;
    if (!where.empty()) message.append("\"").append(where).append("\": ");
    message.append("unknown key \"").append(item.key()).append("\" (the keys here are: ");
    for (std::size_t i = 0; i < known.size(); ++i) message.append(i > 0 ? ", " : "").append(known.begin()[i]);
    return Status::Error(message.append(")"));
  }
  return Status::Ok();
}

// The object at `key` of `parent`, checked for unknown keys; null when absent.
Result<const Json*> Section(const Json& parent, std::string_view key, std::string_view where,
                            std::initializer_list<std::string_view> known) {
  // Absence is not an error at this level; the caller decides whether it may go on with null. A
  // non-null result points into `parent` and is valid only as long as that document is alive and
  // unchanged.
  const auto found = parent.find(key);
  if (found == parent.end()) return static_cast<const Json*>(nullptr);
  if (!found->is_object()) {
    return Result<const Json*>::Error(Quoted(where) + " must be an object, got " + JsonKind(*found));
  }
  if (Status keys = RefuseUnknownKeys(*found, where, known); !keys) return keys;
  return &*found;
}

bool AllOf(const std::string& text, int (*test)(int)) {
  // all_of is true for an empty range, so emptiness is refused separately. The cast matters
  // because the cctype functions are undefined for negative char values.
  return !text.empty() && std::all_of(text.begin(), text.end(), [test](char c) { return test(static_cast<unsigned char>(c)) != 0; });
}

Status CheckIdFormats(const AdIds& ids) {
  struct MainId {
    const char* key;
    const std::string* id;
    char separator;
  };
  // App ids are split by '~' and unit ids by '/', so an app id pasted into a unit field is caught.
  // The table holds pointers into `ids` and copies no strings. To have a new id checked, add it
  // here and to the known keys in CheckAds.
  const MainId mainIds[] = {
      {"appId", &ids.appId, '~'},
      {"bannerUnitId", &ids.bannerUnitId, '/'},
      {"interstitialUnitId", &ids.interstitialUnitId, '/'},
      {"rewardedUnitId", &ids.rewardedUnitId, '/'},
      {"testAppId", &ids.testAppId, '~'},
      {"testBannerUnitId", &ids.testBannerUnitId, '/'},
      {"testInterstitialUnitId", &ids.testInterstitialUnitId, '/'},
      {"testRewardedUnitId", &ids.testRewardedUnitId, '/'},
  };
  for (const MainId& entry : mainIds) {
    if (LocalMainAdNetwork::IsValidId(*entry.id, entry.separator)) continue;
    return Status::Error(Quoted(std::string("ads.mainNetwork.").append(entry.key)) + ": expected \"" +
                         std::string(LocalMainAdNetwork::kIdPrefix) + "\", 16 digits, '" + entry.separator +
                         "' and 10 digits, got \"" + *entry.id + "\"");
  }
  const std::pair<const char*, const std::string*> devices[] = {{"galaxyE7", &ids.testDeviceGalaxyE7},
                                                                {"J7", &ids.testDeviceJ7},
                                                                {"galaxyTabA", &ids.testDeviceGalaxyTabA},
                                                                {"other", &ids.testDeviceOther}};
  for (const auto& [key, id] : devices) {
    // The length is compared first because AllOf accepts any non-zero number of digits. Upper and
    // lower case both pass.
    if (id->size() == kTestDeviceIdDigits && AllOf(*id, std::isxdigit)) continue;
    return Status::Error(Quoted(std::string("ads.mainNetwork.testDevices.").append(key)) +
                         ": expected 32 hexadecimal digits, got \"" + *id + "\"");
  }
  if (!AllOf(ids.videoNetworkGameId, std::isdigit)) {
    return Status::Error("\"ads.videoNetwork.gameId\": expected the video network's game id (digits), got \"" +
                         ids.videoNetworkGameId + "\"");
  }
  return Status::Ok();
}

Status CheckAds(const Json& config) {
  Result<const Json*> ads = Section(config, "ads", "ads", {"mainNetwork", "videoNetwork", "localNetworks"});
  if (!ads) return ads.status();
  // Of the sections looked up here, only "ads" itself is refused when absent; the nested ones pass
  // as null, and what their absence means is left to the readers below.
  if (*ads == nullptr) return Status::Error("\"ads\" is missing: the ad networks' ids are kept there");
  Result<const Json*> main = Section(**ads, "mainNetwork", "ads.mainNetwork",
                                     {"appId", "bannerUnitId", "interstitialUnitId", "rewardedUnitId", "testAppId",
                                      "testBannerUnitId", "testInterstitialUnitId", "testRewardedUnitId", "testDevices"});
  if (!main) return main.status();
  if (*main != nullptr) {
    Result<const Json*> devices =
        Section(**main, "testDevices", "ads.mainNetwork.testDevices", {"galaxyE7", "J7", "galaxyTabA", "other"});
    if (!devices) return devices.status();
  }
  // The section pointer is not used further; the call is made for its object and key checks. The
  // contents of "localNetworks" are not checked here but left to ReadLocalAdSettings.
  Result<const Json*> video = Section(**ads, "videoNetwork", "ads.videoNetwork", {"gameId"});
  if (!video) return video.status();
  Result<AdIds> ids = ReadAdIds(config);
  if (!ids) return ids.status();
  if (Status formats = CheckIdFormats(*ids); !formats) return formats;
  Result<LocalAdSettings> local = ReadLocalAdSettings(config);
  // The settings that were read are dropped, since only the verdict matters here.
  return local.status();
}

}  // namespace

Status CheckConfig(const Json& config, const std::string& label) {
  auto failed = [&label](const Status& status) { return Status::Error(label + ": " + status.message()); };
  if (!config.is_object()) return Status::Error(label + ": expected a JSON object, got " + JsonKind(config));
  if (Status keys = RefuseUnknownKeys(config, "", {"applicationIdentifier", "storeHost", "publisherName",
                                                   "privacyPolicyUrl", "ads"});
      !keys) {
    return failed(keys);
  }
  for (const char* key : {"applicationIdentifier", "storeHost", "publisherName", "privacyPolicyUrl"}) {
    const auto value = config.find(key);
    // Only applicationIdentifier is required. The other three may be left out, but once present
    // they must be non-empty strings too.
    if (value == config.end() && std::string_view(key) != "applicationIdentifier") continue;
    if (value == config.end() || !value->is_string() || value->get_ref<const std::string&>().empty()) {
      return Status::Error(label + ": \"" + key + "\" must be a non-empty string" +
                           (value == config.end() ? ", but it is missing" : ", got " + JsonKind(*value)));
    }
  }
  if (Status ads = CheckAds(config); !ads) return failed(ads);
  return Status::Ok();
}

Result<Json> LoadConfigFile(const std::filesystem::path& path) {
  Result<Json> config = ReadJsonFile(path);
  if (!config) return config;
  // The document is returned only after the whole check has passed, so a caller does not receive a
  // partly checked configuration.
  if (Status checked = CheckConfig(*config, path.string()); !checked) return checked;
  return config;
}

}  // namespace nf
