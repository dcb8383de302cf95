// The ads mode's spelling, and the ids and local-network settings read from the
// configuration, including the shipped assets/config.json.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "engine/core/scene_loader.h"
#include "services/ads/ad_ids.h"
#include "services/ads/ads_mode.h"
#include "services/ads/local_ad_settings.h"
#include "services/ads/local_main_ad_network.h"
#include "tests/services/ads_scenes.h"

namespace nf::testing {
namespace {

Json ShippedConfig() {
  Result<Json> config = ReadJsonFile(std::filesystem::path(NIGHTFORT_ASSET_DIR) / "config.json");
  EXPECT_TRUE(config.ok());
  return config.ok() ? *config : Json::object();
}

TEST(AdsMode, EachModeIsSpelledOneWay) {
  const std::pair<const char*, AdsMode> modes[] = {
      {"fill", AdsMode::Fill}, {"nofill", AdsMode::NoFill}, {"skip", AdsMode::Skip}, {"slow", AdsMode::Slow}};
  for (const auto& [text, mode] : modes) {
    Result<AdsMode> parsed = ParseAdsMode(text);
    ASSERT_TRUE(parsed.ok()) << text;
    EXPECT_EQ(*parsed, mode);
    EXPECT_EQ(AdsModeName(mode), text);
  }
  for (const char* text : {"", "Fill", "no-fill", "fast", "fill "}) {
    Result<AdsMode> parsed = ParseAdsMode(text);
    ASSERT_FALSE(parsed.ok()) << '"' << text << '"';
    EXPECT_EQ(parsed.message(),
              "ads mode must be one of fill, nofill, skip or slow, got \"" + std::string(text) + "\"");
  }
}

TEST(AdIds, TheShippedConfigHasEveryIdInTheLocalNetworksFormat) {
  Result<AdIds> ids = ReadAdIds(ShippedConfig());
  ASSERT_TRUE(ids.ok()) << ids.message();
  EXPECT_TRUE(LocalMainAdNetwork::IsValidId(ids->appId, '~'));
  EXPECT_TRUE(LocalMainAdNetwork::IsValidId(ids->testAppId, '~'));
  for (const std::string* unit : {&ids->bannerUnitId, &ids->interstitialUnitId, &ids->rewardedUnitId,
                                  &ids->testBannerUnitId, &ids->testInterstitialUnitId, &ids->testRewardedUnitId}) {
    EXPECT_TRUE(LocalMainAdNetwork::IsValidId(*unit, '/')) << *unit;
  }
  EXPECT_NE(ids->appId, ids->testAppId);
  for (const std::string* device :
       {&ids->testDeviceGalaxyE7, &ids->testDeviceJ7, &ids->testDeviceGalaxyTabA, &ids->testDeviceOther}) {
    EXPECT_EQ(device->size(), 32u) << *device;
    EXPECT_TRUE(std::all_of(device->begin(), device->end(), [](char c) {
      return std::isxdigit(static_cast<unsigned char>(c));
    })) << *device;
  }
  EXPECT_FALSE(ids->videoNetworkGameId.empty());
}

TEST(AdIds, AMissingOrMistypedIdIsAnErrorNamingItsKey) {
  Json missing = AdTestConfig();
  missing["ads"]["mainNetwork"].erase("testRewardedUnitId");
  Result<AdIds> ids = ReadAdIds(missing);
  ASSERT_FALSE(ids.ok());
  EXPECT_EQ(ids.message(),
            "the configuration's \"ads.mainNetwork.testRewardedUnitId\" must be the main network's test rewarded-video "
            "ad-unit "
            "id (a non-empty string), but it is missing");

  Json mistyped = AdTestConfig();
  mistyped["ads"]["videoNetwork"]["gameId"] = 1234567;
  ids = ReadAdIds(mistyped);
  ASSERT_FALSE(ids.ok());
  EXPECT_NE(ids.message().find("\"ads.videoNetwork.gameId\" must be the video network's game id"), std::string::npos);
  EXPECT_NE(ids.message().find("got an integer"), std::string::npos) << ids.message();
}

TEST(AdIds, TheServiceSaysWhichIdIsMissing) {
  Json config = AdTestConfig();
  config["ads"].erase("videoNetwork");
  AdsScenes scenes(nullptr, "", config);
  scenes.StartService();
  EXPECT_TRUE(scenes.test.log().Contains("AdsManager: the configuration's \"ads.videoNetwork.gameId\""));
}

TEST(LocalAdSettings, TheShippedConfigReadsWithBothPlacements) {
  Result<LocalAdSettings> settings = ReadLocalAdSettings(ShippedConfig());
  ASSERT_TRUE(settings.ok()) << settings.message();
  ASSERT_EQ(settings->placements.size(), 2u);
  for (const LocalPlacement& placement : settings->placements) {
    EXPECT_EQ(placement.rewarded, placement.id == "rewardedVideo") << placement.id;
  }
}

TEST(LocalAdSettings, KeysLeftOutKeepTheirDefaults) {
  Result<LocalAdSettings> settings =
      ReadLocalAdSettings(Json::parse(R"({"ads": {"localNetworks": {"adSeconds": 2}}})"));
  ASSERT_TRUE(settings.ok());
  EXPECT_EQ(settings->adSeconds, 2);
  EXPECT_EQ(settings->loadSeconds, LocalAdSettings{}.loadSeconds);
  EXPECT_TRUE(ReadLocalAdSettings(Json::object()).ok());
}

TEST(LocalAdSettings, BadValuesAreErrorsNamingTheirKey) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"loadSeconds": -1})", "\"ads.localNetworks.loadSeconds\" must be seconds, 0 or more and at most 3600, got -1"},
      {R"({"adSeconds": 0})", "\"ads.localNetworks.adSeconds\" must be seconds, more than 0 and at most 3600, got 0"},
      {R"({"rewardedSeconds": 1e300})", "\"ads.localNetworks.rewardedSeconds\" must be seconds, more than 0 and at most 3600"},
      {R"({"rewardType": 3})", "\"ads.localNetworks.rewardType\" must be a string, got 3"},
      {R"({"rewardAmount": "25"})",
       "\"ads.localNetworks.rewardAmount\" must be a number, 0 or more and at most 1000000, got a string"},
      {R"({"adSecond": 2})", "\"ads.localNetworks\" has an unknown key \"adSecond\""},
      {R"({"placements": {"video": true}})", "\"ads.localNetworks.placements.video\" must be an object"},
      {R"({"placements": []})", "\"ads.localNetworks.placements\" must be an object of placements by name"},
  };
  for (const auto& [section, expected] : cases) {
    Json config = {{"ads", {{"localNetworks", Json::parse(section)}}}};
    Result<LocalAdSettings> settings = ReadLocalAdSettings(config);
    ASSERT_FALSE(settings.ok()) << section;
    EXPECT_NE(settings.message().find(expected), std::string::npos) << settings.message();
  }
}

}  // namespace
}  // namespace nf::testing
