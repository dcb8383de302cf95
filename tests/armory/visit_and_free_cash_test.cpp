// The first visit's diamond, and the free-cash video: paid once per request, never for a
// video the armory did not ask for, and its notices on the status line.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/text.h"
#include "services/ads_manager.h"
#include "tests/armory/armory_fixture.h"

namespace nf::testing {
namespace {

class Visit : public ArmoryFixture {
 protected:
  std::string Status() { return TextOf(Ui("rewardedVideoText")); }
};

TEST_F(Visit, TheFirstVisitSetsDiamondsToExactlyOneAndLaterVisitsKeepThem) {
  prefs().SetInt("Diamond", 7);
  Open(1);
  EXPECT_EQ(Diamonds(), 1);
  EXPECT_EQ(prefs().GetInt("SetRewardOnce"), 1);
  EXPECT_EQ(prefs().GetInt("Warden Pistol"), 1);  // the free gun is owned
  prefs().SetInt("Diamond", 4);
  Open(1);
  EXPECT_EQ(Diamonds(), 4);
}

TEST_F(Visit, AWatchedVideoPaysOneHundredOnceHoweverOftenItIsReported) {
  NotFirstVisit();
  prefs().SetInt("CurrentCash", 40);
  Open(1);
  garage().OnClickWatchVideoFreeCoins();
  garage().OnClickWatchVideoFreeCoins();
  garage().GiveRewardedVideoReward();
  garage().GiveRewardedVideoReward();
  EXPECT_EQ(Cash(), 140);
  EXPECT_EQ(Status(), "Reward Given.");
  StepSeconds(5.1);
  EXPECT_EQ(Status(), "");
}

TEST_F(Visit, ASkippedVideoPaysNothing) {
  NotFirstVisit();
  Open(1);
  garage().OnClickWatchVideoFreeCoins();
  garage().WatchFullVideo();
  garage().GiveRewardedVideoReward();
  EXPECT_EQ(Cash(), 0);
  EXPECT_EQ(Status(), "Watch Full Video.");
}

TEST_F(Visit, NoVideoReadyIsToldOncePerRequest) {
  NotFirstVisit();
  Open(1);
  garage().OnClickWatchVideoFreeCoins();
  garage().VideoNotAvailable();
  EXPECT_EQ(Status(), "Video Not Available.");
  garage().rewardedVideoText->text = "";
  garage().VideoNotAvailable();
  garage().VideoNotAvailable();
  EXPECT_EQ(Status(), "");
}

TEST_F(Visit, ReportsWithoutARequestShowNothingAndPayNothing) {
  NotFirstVisit();
  Open(1);
  // A revive video the mission asked for, finishing once the player is in the armory.
  garage().VideoNotAvailable();
  garage().GiveRewardedVideoReward();
  EXPECT_EQ(Status(), "");
  EXPECT_EQ(Cash(), 0);
}

TEST_F(Visit, BackLandsInTheLevelSelection) {
  Open(1);
  Click(Ui("backButton"));
  Step();
  EXPECT_EQ(world().sceneManager().GetActiveScene().buildIndex, 2);
}

TEST_F(Visit, TheAdServicesReportsReachTheArmoryAndPayOnlyItsOwnRequestOnce) {
  NotFirstVisit();
  Open(1);
  GameObject& service = world().CreateGameObject("AdsManager");
  world().DontDestroyOnLoad(service);
  AdsManager& ads = service.AddComponent<AdsManager>();
  Step();
  // The mission's revive video, asked for before the armory opened, finishes now.
  ads.GiveRewardedVideoRewardOnSuccessfullyComplete();
  EXPECT_EQ(Cash(), 0);
  // The free-cash request: no network serves here, so the service reports no video once
  // per frame while it would wait; the armory tells the player once.
  garage().OnClickWatchVideoFreeCoins();
  ads.RewardedVideoNotAvailable();
  ads.RewardedVideoNotAvailable();
  EXPECT_EQ(Status(), "Video Not Available.");
  ads.GiveRewardedVideoRewardOnSuccessfullyComplete();
  ads.GiveRewardedVideoRewardOnSuccessfullyComplete();
  EXPECT_EQ(Cash(), 100);
  EXPECT_EQ(Status(), "Reward Given.");
}

}  // namespace
}  // namespace nf::testing
