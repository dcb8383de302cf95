// The campaign's economy: a player who clears missions 1 to 10 once each, in order, and in
// every armory visit buys what the next mission's recommendation asks for (the gun, then
// its upgrades) can always afford it, watching at most three free-cash videos over the
// whole walk. The walk goes through the real armory and the level table's rewards, and
// prints the cash before and after each visit.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <functional>
#include <optional>

#include "armory/upgrade_properties.h"
#include "match/level_table.h"
#include "tests/armory/armory_fixture.h"

namespace nf::testing {
namespace {

constexpr int kMissions = 10;
constexpr int kMostVideos = 3;
constexpr int kMostPresses = 100;  // a visit that needs more presses than this is stuck
// The upgrade buttons' operations, in the order of UpgradeProperties().
const std::array<std::function<void(Garage&)>, kUpgradePropertyCount> kUpgradePresses = {
    [](Garage& g) { g.OnClickScopeUpgrade(); }, [](Garage& g) { g.OnClickRangeUpgrade(); },
    [](Garage& g) { g.OnClickStabilityUpgrade(); }, [](Garage& g) { g.OnClickMagzineUpgrade(); },
    [](Garage& g) { g.OnClickDamageUpgrade(); }};

class Economy : public ArmoryFixture {
 protected:
  // One press toward the recommendation, watching a video when the cash falls short;
  // false once the recommendation is met.
  bool PressTowardTheRecommendation(int& videos) {
    Garage& g = garage();
    const Details& gun = g.details[static_cast<size_t>(g.recommendedGunIndex)];
    if (prefs().GetInt(gun.name) != 1) {
      if (Cash() < gun.price || Diamonds() < gun.priceInDiamond) return WatchVideo(videos);
      g.OnClickGunButton(g.recommendedGunIndex);
      g.OnClickBuy();
      g.OnBuyYes();
      g.OnBuyNo();
      return true;
    }
    if (g.RecommendedGunMeetsRequirements()) return false;
    g.OnClickGunButton(g.recommendedGunIndex);
    for (size_t i = 0; i < UpgradeProperties().size(); ++i) {
      const UpgradeProperty& property = UpgradeProperties()[i];
      const int32_t level = StoredUpgradeLevel(prefs(), property.key(gun.name));
      if (g.*property.required <= static_cast<float>(level)) continue;
      if (Cash() < (gun.*property.prices)[static_cast<size_t>(level)]) return WatchVideo(videos);
      kUpgradePresses[i](g);
      EXPECT_EQ(StoredUpgradeLevel(prefs(), property.key(gun.name)), level + 1);
      return true;
    }
    return false;
  }

  bool WatchVideo(int& videos) {
    ++videos;
    garage().OnClickWatchVideoFreeCoins();
    garage().GiveRewardedVideoReward();
    return videos <= kMostVideos;
  }
};

TEST_F(Economy, ClearingEachMissionOnceAffordsEveryRecommendationWithAtMostThreeVideos) {
  int videos = 0;
  std::printf("mission  gun  cash before  cash after  videos so far\n");
  for (int mission = 1; mission <= kMissions; ++mission) {
    Open(mission);
    const int before = Cash();
    int presses = 0;
    while (PressTowardTheRecommendation(videos) && ++presses < kMostPresses) {
    }
    const Garage& g = garage();
    std::printf("%7d  %3d  %11d  %10d  %13d\n", mission, g.recommendedGunIndex, before, Cash(), videos);
    ASSERT_LE(videos, kMostVideos) << "mission " << mission;
    ASSERT_EQ(prefs().GetInt(g.details[static_cast<size_t>(g.recommendedGunIndex)].name), 1) << "mission " << mission;
    ASSERT_TRUE(g.RecommendedGunMeetsRequirements()) << "mission " << mission;
    const std::optional<LevelRow> row = FindLevelRow(mission);
    ASSERT_TRUE(row.has_value());
    prefs().SetInt("CurrentCash", Cash() + row->reward);
  }
  EXPECT_LE(videos, kMostVideos);
}

}  // namespace
}  // namespace nf::testing
