// The ad service over a scripted pair of networks: start-up requests and ids, the
// alternation between missions, rewarded videos by priority, the reward latch, routing
// by the active scene, the video network's wait, and events from other threads.
#include "services/ads_manager.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/core/type_registry.h"
#include "tests/services/ads_scenes.h"
#include "tests/services/fake_ad_networks.h"

namespace nf::testing {
namespace {

// The kLive and kTest ids repeat the values in AdTestConfig, so a change there has to be made here
// as well. No id appears in both sets, which lets a journal entry show which set the service
// picked.
constexpr const char* kLiveApp = "nf-test-ad-1111111111111111~1111111111";
constexpr const char* kLiveBanner = "nf-test-ad-1111111111111111/1111111112";
constexpr const char* kLiveInterstitial = "nf-test-ad-1111111111111111/1111111113";
constexpr const char* kLiveRewarded = "nf-test-ad-1111111111111111/1111111114";
constexpr const char* kTestApp = "nf-test-ad-0000000000000000~0000000000";
constexpr const char* kTestBanner = "nf-test-ad-0000000000000000/0000000001";
constexpr const char* kTestInterstitial = "nf-test-ad-0000000000000000/0000000002";
constexpr const char* kTestRewarded = "nf-test-ad-0000000000000000/0000000003";

class AdsManagerTest : public ::testing::Test {
 protected:
  // A test that needs other service fields calls Start again, which replaces the world made here.
  void SetUp() override { Start(); }

  // Builds a fresh world and enters its first scene. When it returns, one frame has run and the
  // journal already holds the start-up requests. serviceFields is the inside of a JSON object
  // without braces, for example "gameMode": 1. An empty string leaves the service on its defaults.
  void Start(const std::string& serviceFields = "") {
    auto networks = std::make_unique<FakeAdNetworks>();
    // The pointer is taken before the move, because networks is null afterwards. The world owns
    // the object, and the tests use this pointer to script it.
    fake = networks.get();
    scenes = std::make_unique<AdsScenes>(std::move(networks), serviceFields);
    ads = &scenes->StartService();
  }
  void Step(int frames = 1) { scenes->test.Step(frames); }
  void Enter(int buildIndex) { scenes->Enter(buildIndex); }
  Log& log() { return scenes->test.log(); }
  // Gives an empty string when nothing was captured, because back() on an empty vector is
  // undefined.
  std::string LastLine() {
    std::vector<LogLine> lines = log().Captured();
    return lines.empty() ? std::string() : lines.back().text;
  }
  // Journal entries from `from` on.
  std::vector<std::string> JournalSince(size_t from) const {
    // from must not be larger than the journal. The result is a copy, so entries added later don't
    // show up in it.
    return {fake->journal.begin() + static_cast<std::ptrdiff_t>(from), fake->journal.end()};
  }

  // Owns the world that fake and ads point into. Replacing it leaves both dangling until they are
  // set again, which Start does.
  std::unique_ptr<AdsScenes> scenes;
  FakeAdNetworks* fake = nullptr;
  AdsManager* ads = nullptr;
};

using Journal = std::vector<std::string>;

// ---- start-up ----

TEST_F(AdsManagerTest, StartInitialisesTheMainNetworkThenMakesTheFourRequestsInOrder) {
  // The whole journal is compared, so an extra or repeated request fails as surely as a missing
  // one. There is no banner.Show in it: start-up loads the banner but leaves showing it to a later
  // call.
  EXPECT_EQ(fake->journal,
            (Journal{std::string("main.Initialize ") + kLiveApp, std::string("banner.Create ") + kLiveBanner + " top",
                     "banner.Load", std::string("interstitial.Create ") + kLiveInterstitial, "interstitial.Load",
                     "video.Initialize 1234567 live", std::string("rewarded.Load ") + kLiveRewarded}));
  EXPECT_EQ(fake->rewarded.events.rewarded.subscriberCount(), 1u) << "the app-wide object is subscribed once";
  // With two subscriptions, each event would be handled and logged twice.
  EXPECT_EQ(fake->banners.back()->events.loaded.subscriberCount(), 1u);
  EXPECT_EQ(fake->interstitials.back()->events.closed.subscriberCount(), 1u);
  EXPECT_EQ(AdsManager::instance.get(), ads);
}

TEST_F(AdsManagerTest, TheServiceIsKeptAcrossSceneLoads) {
  Enter(AdsScenes::kMainMenu);
  Enter(AdsScenes::kMission);
  EXPECT_EQ(AdsManager::instance.get(), ads);
  // The lookup by name must give the very object that holds the service, so a new copy under the
  // same name would not pass.
  EXPECT_EQ(scenes->world.Find("AdsManager"), &ads->gameObject());
}

// The video network is initialised with "1234567 live" in both cases. Only the app, banner,
// interstitial and rewarded ids change with gameMode.
TEST_F(AdsManagerTest, TestModeSwitchesOnlyTheMainNetworksIds) {
  struct Case {
    const char* fields;
    bool testMode;
    Journal initialised;
  };
  const Case cases[] = {
      {R"("gameMode": 0)",
       false,
       {std::string("main.Initialize ") + kLiveApp, std::string("banner.Create ") + kLiveBanner + " top",
        std::string("interstitial.Create ") + kLiveInterstitial, "video.Initialize 1234567 live",
        std::string("rewarded.Load ") + kLiveRewarded}},
      {R"("gameMode": 1)",
       true,
       {std::string("main.Initialize ") + kTestApp, std::string("banner.Create ") + kTestBanner + " top",
        std::string("interstitial.Create ") + kTestInterstitial, "video.Initialize 1234567 live",
        std::string("rewarded.Load ") + kTestRewarded}},
  };
  for (const Case& c : cases) {
    // Sets fake and ads anew, so the loop below reads the journal of this case alone.
    Start(c.fields);
    Journal initialised;
    for (const std::string& entry : fake->journal) {
      // The two load entries carry no id and would be the same in both cases, so they are left out
      // of the comparison.
      if (entry != "banner.Load" && entry != "interstitial.Load") initialised.push_back(entry);
    }
    EXPECT_EQ(initialised, c.initialised) << c.fields;
    EXPECT_EQ(ads->isTestMode, c.testMode) << c.fields;
  }
}

TEST_F(AdsManagerTest, BannerAndInterstitialRequestsCarryTheGamesTargetingAndTheRewardedVideoAPlainOne) {
  AdRequest expected;
  // SetUp passes no device field, so the second id is the one that device 0 gives in the device
  // test below.
  expected.testDevices = {"SIMULATOR", "e7e7e7e7e7e7e7e7e7e7e7e7e7e7e7e7"};
  expected.keywords = {"game"};
  expected.gender = Gender::Male;
  expected.birthday = CalendarDate{1985, 1, 1};
  expected.tagForChildDirectedTreatment = false;
  expected.extras = {{"color_bg", "9B30FF"}};
  // Comparing the whole list also proves that exactly one request was made.
  EXPECT_EQ(fake->banners.back()->requests, std::vector<AdRequest>{expected});
  EXPECT_EQ(fake->interstitials.back()->requests, std::vector<AdRequest>{expected});
  ASSERT_EQ(fake->rewarded.loads.size(), 1u);
  EXPECT_EQ(fake->rewarded.loads[0].first, AdRequest{});
  EXPECT_EQ(ads->video_request, AdRequest{});
}

TEST_F(AdsManagerTest, TheTestDeviceIdFollowsTheDeviceAndAnyOtherValueGetsThePlaceholder) {
  // The ids are those under testDevices in AdTestConfig. Device 7 has no entry of its own and ends
  // up with the one named "other".
  const std::pair<int, const char*> cases[] = {{0, "e7e7e7e7e7e7e7e7e7e7e7e7e7e7e7e7"},
                                               {1, "a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7"},
                                               {2, "abababababababababababababababab"},
                                               {7, "00000000000000000000000000000000"}};
  for (const auto& [device, id] : cases) {
    Start(R"("device": )" + std::to_string(device));
    EXPECT_EQ(ads->deviceID, id) << "device " << device;
    // The device id is read from the back because "SIMULATOR" comes first in the list.
    EXPECT_EQ(fake->interstitials.back()->requests.back().testDevices.back(), id) << "device " << device;
  }
}

TEST_F(AdsManagerTest, WithoutNetworksTheServiceSaysSoAndServesNothing) {
  // The old world goes away here and takes the fake networks with it. Only ads is set again below,
  // so fake must not be used in the rest of this test.
  scenes = std::make_unique<AdsScenes>(nullptr);
  ads = &scenes->StartService();
  EXPECT_TRUE(log().Contains("AdsManager: the world has no ad networks"));
  ads->ShowAlternateAd();
  // Called twice so that both turns, the interstitial's and the video's, run without networks.
  ads->ShowAlternateAd();
  ads->ShowBanner();
  EXPECT_FALSE(ads->CheckRewardedVideoAvailability());
  // The armory has a controller that can hear the answer. In a scene without one, the check at the
  // end would have nothing to see.
  Enter(AdsScenes::kArmory);
  ads->ShowRewardedVideoOnPriority(AdsManager::Priority::VideoNetwork);
  // A running wait would report once more in this frame, so the single entry below also shows that
  // no wait was started.
  Step();
  EXPECT_EQ(Heard(), (Journal{"armory.VideoNotAvailable"}));
}

// ---- interstitials and videos between missions ----

TEST_F(AdsManagerTest, TheFirstAlternateAdTakesTheInterstitialAndTheSecondTheVideoAcrossScenes) {
  Enter(AdsScenes::kMission);
  fake->interstitials.back()->loaded = true;
  fake->ready["video"] = true;
  // Marks the end of the start-up entries, so the comparisons cover only what the test itself
  // causes.
  size_t from = fake->journal.size();
  ads->ShowAlternateAd();
  EXPECT_EQ(JournalSince(from), (Journal{"interstitial.Show"}));
  // Two scene loads lie between the calls. The second call still gets the video, so whose turn it
  // is must be kept in the service and not in a scene.
  Enter(AdsScenes::kArmory);
  Enter(AdsScenes::kMission);
  ads->ShowAlternateAd();
  EXPECT_EQ(JournalSince(from), (Journal{"interstitial.Show", "video.Show video"}));
}

TEST_F(AdsManagerTest, TheSecondAlternateAdShowsNothingWhenNoVideoIsReady) {
  fake->interstitials.back()->loaded = true;
  ads->ShowAlternateAd();
  size_t from = fake->journal.size();
  ads->ShowAlternateAd();
  EXPECT_EQ(JournalSince(from), Journal{});
  // The video's turn is used up although nothing was shown: the counter is back at 0, and the next
  // call is the interstitial's turn again.
  EXPECT_EQ(ads->counter, 0);
}

TEST_F(AdsManagerTest, InterstitialTurnsAlternateBetweenShowingAndReloading) {
  fake->interstitials.back()->loaded = true;
  fake->ready["video"] = true;
  size_t from = fake->journal.size();
  // Calls 1, 3 and 5 are interstitial turns, calls 2 and 4 video turns. Call 1 shows the
  // interstitial, call 3 only replaces it with a new one and loads that, and call 5 shows the new
  // one.
  const Journal expected[] = {
      {"interstitial.Show"},
      {"video.Show video"},
      {"interstitial.Destroy", std::string("interstitial.Create ") + kLiveInterstitial, "interstitial.Load"},
      {"video.Show video"},
      {"interstitial.Show"},
  };
  for (size_t call = 0; call < std::size(expected); ++call) {
    // back() is now the interstitial created by call 3. Setting the flag any earlier would have
    // marked the old, destroyed one.
    if (call == 3) fake->interstitials.back()->loaded = true;  // the new one has loaded by call 5
    // Set before each call, so the video turns don't depend on what an earlier showing left of the
    // flag.
    fake->ready["video"] = true;
    ads->ShowAlternateAd();
    EXPECT_EQ(JournalSince(from), expected[call]) << "call " << call + 1;
    from = fake->journal.size();
  }
}

TEST_F(AdsManagerTest, AVideoNetworkAdShowsOnlyWhenItsPlacementIsReady) {
  size_t from = fake->journal.size();
  ads->ShowVideoNetworkAd();
  // The other placement being ready must not count: this call asks for "video", which still has
  // nothing to show.
  fake->ready["rewardedVideo"] = true;
  ads->ShowVideoNetworkAd();
  EXPECT_EQ(JournalSince(from), Journal{});
  fake->ready["video"] = true;
  ads->ShowVideoNetworkAd();
  EXPECT_EQ(JournalSince(from), (Journal{"video.Show video"}));
}

TEST_F(AdsManagerTest, ShowAdWhenReadyChecksEveryQuarterSecondOfGameTime) {
  size_t from = fake->journal.size();
  const TypeInfo* type = scenes->world.types().Find("AdsManager");
  // Called while nothing is ready, so a check made at once finds no ad and the later checks have
  // to find it.
  ASSERT_TRUE(type->FindMethod("ShowAdWhenReady")->call(*ads, {}));
  Step(3);
  // The ad becomes ready between two checks. A check in every frame would show it during the next
  // 11 frames.
  fake->ready["video"] = true;
  Step(11);  // 14 frames of 1/60 s: short of the check at 0.25 s
  EXPECT_EQ(JournalSince(from), Journal{});
  // This makes 16 frames, about 0.267 s, which is past the check. Frame 15 falls right on 0.25 s,
  // where rounding of the summed frame times could go either way, so the test doesn't look there.
  Step(2);
  EXPECT_EQ(JournalSince(from), (Journal{"video.Show video"}));
}

// ---- rewarded videos ----

TEST_F(AdsManagerTest, TwoRewardEventsForOneShowingPayOnce) {
  Enter(AdsScenes::kArmory);
  fake->rewarded.loaded = true;
  ads->ShowRewardedVideoOnPriority(AdsManager::Priority::MainNetwork);
  EXPECT_EQ(fake->Count("rewarded.Show"), 1u);
  // Counted after the showing, so a load made by the show call itself would not be mistaken for
  // the reload after the reward.
  size_t loads = fake->rewarded.loads.size();
  fake->rewarded.events.opened.Raise();
  fake->rewarded.events.rewarded.Raise(Reward{"coins", 25});
  fake->rewarded.events.rewarded.Raise(Reward{"coins", 25});
  // Events only take effect in the next frame, so one has to run before anything is checked.
  Step();
  EXPECT_EQ(Heard(), (Journal{"armory.GiveRewardedVideoReward"}));
  EXPECT_EQ(fake->rewarded.loads.size(), loads + 1) << "the paid reward reloads once";
  EXPECT_TRUE(log().Contains("HandleRewardBasedVideoRewarded event received for 25 coins"));

  fake->rewarded.events.opened.Raise();  // the next showing opens the latch again
  // The fraction checks how amounts are written: 0.5 keeps its decimals, while 25 above is logged
  // without any.
  fake->rewarded.events.rewarded.Raise(Reward{"gems", 0.5});
  Step();
  EXPECT_EQ(Heard(), (Journal{"armory.GiveRewardedVideoReward", "armory.GiveRewardedVideoReward"}));
  EXPECT_TRUE(log().Contains("HandleRewardBasedVideoRewarded event received for 0.5 gems"));
}

TEST_F(AdsManagerTest, AMainNetworkVideoClosedBeforeItsRewardPaysNothingAndLoadsAgain) {
  Enter(AdsScenes::kMission);
  size_t loads = fake->rewarded.loads.size();
  fake->rewarded.events.opened.Raise();
  // No reward was raised, so the reload counted below comes from the close. In the test above no
  // close was raised, so there it came from the reward.
  fake->rewarded.events.closed.Raise();
  Step();
  EXPECT_EQ(Heard(), Journal{});
  EXPECT_EQ(fake->rewarded.loads.size(), loads + 1);
}

TEST_F(AdsManagerTest, RoutingFollowsTheActiveScenesBuildIndex) {
  using Routing = std::function<void(AdsManager&)>;
  struct Case {
    int scene;
    // The cases fill this with pointers to member functions, which std::function calls on the
    // service it is given.
    Routing call;
    Journal heard;
  };
  // The same call ends in a different method for each scene: a skipped video opens the failed
  // panel in the mission but asks for the full video in the armory. The main menu and the level
  // selection have no controller, so nothing is heard there.
  const Case cases[] = {
      {AdsScenes::kMission,
       &AdsManager::GiveRewardedVideoRewardOnSuccessfullyComplete,
       {"mission.GiveRewardedVideoReward"}},
      {AdsScenes::kMission, &AdsManager::RewardedVideoNotAvailable, {"mission.VideoNotAvailable"}},
      {AdsScenes::kMission, &AdsManager::UserSkippedRewardedVideoAd, {"mission.ShowFailedPanel"}},
      {AdsScenes::kArmory,
       &AdsManager::GiveRewardedVideoRewardOnSuccessfullyComplete,
       {"armory.GiveRewardedVideoReward"}},
      {AdsScenes::kArmory, &AdsManager::RewardedVideoNotAvailable, {"armory.VideoNotAvailable"}},
      {AdsScenes::kArmory, &AdsManager::UserSkippedRewardedVideoAd, {"armory.WatchFullVideo"}},
      {AdsScenes::kMainMenu, &AdsManager::GiveRewardedVideoRewardOnSuccessfullyComplete, {}},
      {AdsScenes::kLevelSelection, &AdsManager::GiveRewardedVideoRewardOnSuccessfullyComplete, {}},
      {AdsScenes::kLevelSelection, &AdsManager::UserSkippedRewardedVideoAd, {}},
  };
  for (const Case& c : cases) {
    Enter(c.scene);
    // Cleared after the scene load, so only the call under test is compared. The methods are
    // called directly and act at once, so no frame is needed.
    Heard().clear();
    c.call(*ads);
    EXPECT_EQ(Heard(), c.heard) << "scene " << c.scene;
  }
}

TEST_F(AdsManagerTest, TheMissionSceneNeverRoutesToAnArmoryController) {
  Enter(AdsScenes::kMission);
  // With the mission's own controller inactive, the stray armory is the only active one. A service
  // that paid whichever controller it found, without looking at the scene, would pay it.
  scenes->world.Find("GamePlay")->SetActive(false);
  scenes->world.CreateGameObject("Stray Garage").AddComponent<TestArmory>();
  ads->GiveRewardedVideoRewardOnSuccessfullyComplete();
  EXPECT_EQ(Heard(), Journal{});
}

TEST_F(AdsManagerTest, ARewardWhileNeitherControllerIsActiveIsDropped) {
  Enter(AdsScenes::kArmory);
  fake->rewarded.loaded = true;
  ads->ShowRewardedVideoOnPriority(AdsManager::Priority::MainNetwork);
  // The player leaves between the request and the reward, and the main menu has no controller to
  // receive it.
  Enter(AdsScenes::kMainMenu);
  fake->rewarded.events.opened.Raise();
  fake->rewarded.events.rewarded.Raise(Reward{"coins", 25});
  Step();
  EXPECT_EQ(Heard(), Journal{});
  EXPECT_TRUE(ads->check) << "the reward was taken, only nobody was there to pay";
}

TEST_F(AdsManagerTest, AMissionRequestFinishedAfterMovingToTheArmoryPaysTheArmory) {
  Enter(AdsScenes::kMission);
  ads->ShowRewardedVideoOnPriority(AdsManager::Priority::MainNetwork);  // nothing loaded: the wait starts
  Step(2);
  // The call itself reports once, and each of the two frames of waiting once more, which makes
  // three.
  EXPECT_EQ(Heard(), (Journal{"mission.VideoNotAvailable", "mission.VideoNotAvailable", "mission.VideoNotAvailable"}));
  // The wait has to outlive the scene load, and it must look up the scene when the result arrives.
  // If it kept the scene of the request, the mission would be paid.
  Enter(AdsScenes::kArmory);
  fake->ready["rewardedVideo"] = true;
  Step();
  ASSERT_EQ(fake->finishCallbacks.size(), 1u);
  EXPECT_EQ(fake->Count("video.ShowWithCallback rewardedVideo"), 1u);
  // Drops what the wait reported before the video was shown, so only the payment is left to
  // compare.
  Heard().clear();
  fake->finishCallbacks[0](ShowResult::Finished);
  Step();
  EXPECT_EQ(Heard(), (Journal{"armory.GiveRewardedVideoReward"}));
  EXPECT_EQ(LastLine(), "The ad was successfully shown.");
}

TEST_F(AdsManagerTest, TheVideoNetworksShowResultsAreLoggedAndRouted) {
  struct Case {
    int scene;
    ShowResult result;
    Journal heard;
    LogLevel level;
    const char* line;
  };
  // A failed showing is logged as an error and tells no controller. Skipped and finished ones are
  // logged as information and go to the controller of the active scene.
  const Case cases[] = {
      {AdsScenes::kArmory, ShowResult::Failed, {}, LogLevel::Error, "The ad failed to be shown."},
      {AdsScenes::kMission, ShowResult::Failed, {}, LogLevel::Error, "The ad failed to be shown."},
      {AdsScenes::kArmory,
       ShowResult::Skipped,
       {"armory.WatchFullVideo"},
       LogLevel::Info,
       "The ad was skipped before reaching the end."},
      {AdsScenes::kMission,
       ShowResult::Skipped,
       {"mission.ShowFailedPanel"},
       LogLevel::Info,
       "The ad was skipped before reaching the end."},
      {AdsScenes::kArmory,
       ShowResult::Finished,
       {"armory.GiveRewardedVideoReward"},
       LogLevel::Info,
       "The ad was successfully shown."},
      {AdsScenes::kMission,
       ShowResult::Finished,
       {"mission.GiveRewardedVideoReward"},
       LogLevel::Info,
       "The ad was successfully shown."},
  };
  for (const Case& c : cases) {
    Enter(c.scene);
    fake->ready["video"] = true;
    fake->ready["rewardedVideo"] = true;
    // Callbacks of earlier cases are dropped, so index 0 below is the one from this case's
    // showing.
    fake->finishCallbacks.clear();
    ads->ShowRewardedVideoOnPriority(AdsManager::Priority::VideoNetwork);
    ASSERT_EQ(fake->finishCallbacks.size(), 1u);
    Heard().clear();
    // Cleared just before the result is given. The check for exactly one line then covers the
    // result alone and not the lines from loading or showing.
    log().ClearCaptured();
    fake->finishCallbacks[0](c.result);
    Step();
    // The result is cast to a number because a scoped enum can't be streamed into the message.
    EXPECT_EQ(Heard(), c.heard) << "scene " << c.scene << ", result " << static_cast<int>(c.result);
    std::vector<LogLine> lines = log().Captured();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, c.level);
    EXPECT_EQ(lines[0].text, c.line);
  }
}

TEST_F(AdsManagerTest, TheVideoNetworkPriorityFallsBackToTheMainNetwork) {
  Enter(AdsScenes::kArmory);
  fake->rewarded.loaded = true;
  // No video network placement is ready, so this request has to be served by the main network.
  ads->ShowRewardedVideoOnPriority(AdsManager::Priority::VideoNetwork);
  EXPECT_EQ(fake->Count("rewarded.Show"), 1u);
  size_t loads = fake->rewarded.loads.size();
  // Now neither network has a video. The armory is told once and one new load is requested, but no
  // wait starts, unlike a MainNetwork request that finds nothing.
  ads->ShowRewardedVideoOnPriority(AdsManager::Priority::VideoNetwork);
  EXPECT_EQ(Heard(), (Journal{"armory.VideoNotAvailable"}));
  EXPECT_EQ(fake->rewarded.loads.size(), loads + 1);
  EXPECT_FALSE(ads->isWaitingForVideoNetwork());
}

TEST_F(AdsManagerTest, AnUnknownPriorityDoesNothing) {
  size_t from = fake->journal.size();
  ads->ShowRewardedVideoOnPriority(static_cast<AdsManager::Priority>(5));
  EXPECT_EQ(JournalSince(from), Journal{});
  EXPECT_FALSE(ads->isWaitingForVideoNetwork());
}

TEST_F(AdsManagerTest, EveryNegativeAvailabilityCheckStartsARequestEvenWhileOneIsLoading) {
  size_t loads = fake->rewarded.loads.size();
  for (int check = 1; check <= 3; ++check) {
    // No loaded or failed event is raised in between, so the start-up request is still open, and
    // each check adds another: loads + 1, + 2, + 3.
    EXPECT_FALSE(ads->CheckRewardedVideoAvailability());
    EXPECT_EQ(fake->rewarded.loads.size(), loads + static_cast<size_t>(check));
  }
  fake->ready["rewardedVideo"] = true;
  EXPECT_TRUE(ads->CheckRewardedVideoAvailability());
  // Switched off before the main network is switched on, so each network is shown to be enough by
  // itself.
  fake->ready["rewardedVideo"] = false;
  fake->rewarded.loaded = true;
  EXPECT_TRUE(ads->CheckRewardedVideoAvailability());
  EXPECT_EQ(fake->rewarded.loads.size(), loads + 3) << "a positive answer requests nothing";
}

// Asking a network with no fill again in the same frame asked it hundreds of times a
// minute: each failure now waits 1 s, 2 s, 4 s … up to 60 s, and a success starts over.
TEST_F(AdsManagerTest, AFailedRewardedLoadIsRequestedAgainAfterAGrowingDelay) {
  constexpr int kFramesPerSecond = 60;  // the test world's frame time is 1/60 s
  auto loads = [this] { return fake->rewarded.loads.size(); };
  // Fails the current load and returns the frames until the next request.
  auto failAndCountFrames = [&](int limit) {
    fake->rewarded.events.failedToLoad.Raise("No fill");
    // Read after the failure is raised but before a frame runs. The event is still waiting to be
    // handled, so the retry can't be in this count yet.
    const size_t before = loads();
    int frames = 0;
    // The limit ends the loop when no retry comes, and the check below then fails instead of the
    // test hanging.
    while (loads() == before && frames < limit) {
      Step();
      ++frames;
    }
    EXPECT_EQ(loads(), before + 1) << "one request per failure";
    return frames;
  };
  // 70 s is 4200 frames, which leaves room beyond the longest delay of 60 s.
  const int limit = 70 * kFramesPerSecond;
  // The delay doubles with each failure in a row. After 32 s it would be 64 s, which is cut to 60
  // s, and the second 60 shows that it stays there.
  for (int seconds : {1, 2, 4, 8, 16, 32, 60, 60}) {
    const int frames = failAndCountFrames(limit);
    // Two frames of tolerance allow for the frame in which the failure is handled and for rounding
    // in the summed frame times.
    EXPECT_NEAR(frames, seconds * kFramesPerSecond, 2) << "a retry after " << seconds << " s";
  }
  EXPECT_EQ(fake->rewarded.loads.back().second, kLiveRewarded);
  EXPECT_TRUE(log().Contains("HandleRewardBasedVideoFailedToLoad event received with message: No fill"));

  // The success must be handled in a frame of its own before the next failure, or there would be
  // nothing to start over from.
  fake->rewarded.events.loaded.Raise();
  Step();
  EXPECT_NEAR(failAndCountFrames(limit), kFramesPerSecond, 2) << "a success starts the delays over";

  // Failures while a retry waits add no second request.
  fake->rewarded.events.failedToLoad.Raise("No fill");
  // Handles the failure, so a retry is already waiting when the next two arrive.
  Step();
  fake->rewarded.events.failedToLoad.Raise("No fill");
  fake->rewarded.events.failedToLoad.Raise("No fill");
  const size_t before = loads();
  // The failure before this one was the first after the success and waited 1 s, so this retry
  // waits 2 s. Running 5 s leaves time for extra requests to show up if the other two failures had
  // caused them.
  Step(5 * kFramesPerSecond);
  EXPECT_EQ(loads(), before + 1);
  EXPECT_FALSE(ads->isRetryingRewardedVideo());
}

// Unlike a failed rewarded load, these failures leave no new request in the journal after the
// frame that handles them.
TEST_F(AdsManagerTest, AFailedBannerOrInterstitialLoadIsOnlyLogged) {
  size_t from = fake->journal.size();
  fake->banners.back()->events.failedToLoad.Raise("No fill");
  fake->interstitials.back()->events.failedToLoad.Raise("Network error");
  Step();
  EXPECT_EQ(JournalSince(from), Journal{});
  EXPECT_TRUE(log().Contains("HandleFailedToReceiveAd event received with message: No fill"));
  EXPECT_TRUE(log().Contains("HandleInterstitialFailedToLoad event received with message: Network error"));
}

TEST_F(AdsManagerTest, EveryMainNetworkEventWritesItsLine) {
  struct Case {
    std::function<void(FakeAdNetworks&)> raise;
    const char* line;
  };
  // The return type has to be written out. Without it the lambda would return a copy of the
  // events, and raising on a copy would not be raising on the ad's own object.
  auto banner = [](FakeAdNetworks& f) -> AdViewEvents& { return f.banners.back()->events; };
  auto inter = [](FakeAdNetworks& f) -> AdViewEvents& { return f.interstitials.back()->events; };
  // The rewarded video's events come in the order of a showing: opened, started, rewarded, closed.
  // The reward therefore arrives with the latch open. The scene is still the splash, so no
  // controller is called.
  const Case cases[] = {
      {[&](FakeAdNetworks& f) { banner(f).loaded.Raise(); }, "HandleAdLoaded event received"},
      {[&](FakeAdNetworks& f) { banner(f).failedToLoad.Raise("x"); },
       "HandleFailedToReceiveAd event received with message: x"},
      {[&](FakeAdNetworks& f) { banner(f).opened.Raise(); }, "HandleAdOpened event received"},
      {[&](FakeAdNetworks& f) { banner(f).closed.Raise(); }, "HandleAdClosed event received"},
      {[&](FakeAdNetworks& f) { banner(f).leftApplication.Raise(); }, "HandleAdLeftApplication event received"},
      {[&](FakeAdNetworks& f) { inter(f).loaded.Raise(); }, "HandleInterstitialLoaded event received"},
      {[&](FakeAdNetworks& f) { inter(f).failedToLoad.Raise("y"); },
       "HandleInterstitialFailedToLoad event received with message: y"},
      {[&](FakeAdNetworks& f) { inter(f).opened.Raise(); }, "HandleInterstitialOpened event received"},
      {[&](FakeAdNetworks& f) { inter(f).closed.Raise(); }, "HandleInterstitialClosed event received"},
      {[&](FakeAdNetworks& f) { inter(f).leftApplication.Raise(); },
       "HandleInterstitialLeftApplication event received"},
      {[](FakeAdNetworks& f) { f.rewarded.events.loaded.Raise(); }, "HandleRewardBasedVideoLoaded event received"},
      {[](FakeAdNetworks& f) { f.rewarded.events.failedToLoad.Raise("z"); },
       "HandleRewardBasedVideoFailedToLoad event received with message: z"},
      {[](FakeAdNetworks& f) { f.rewarded.events.opened.Raise(); }, "HandleRewardBasedVideoOpened event received"},
      {[](FakeAdNetworks& f) { f.rewarded.events.started.Raise(); }, "HandleRewardBasedVideoStarted event received"},
      {[](FakeAdNetworks& f) {
         f.rewarded.events.rewarded.Raise(Reward{"coins", 100});
       },
       "HandleRewardBasedVideoRewarded event received for 100 coins"},
      {[](FakeAdNetworks& f) { f.rewarded.events.closed.Raise(); }, "HandleRewardBasedVideoClosed event received"},
      {[](FakeAdNetworks& f) { f.rewarded.events.leftApplication.Raise(); },
       "HandleRewardBasedVideoLeftApplication event received"},
  };
  for (const Case& c : cases) {
    log().ClearCaptured();
    c.raise(*fake);
    Step();
    std::vector<LogLine> lines = log().Captured();
    // Exactly one line per event: a handler that ran twice or logged something more would fail
    // here.
    ASSERT_EQ(lines.size(), 1u) << c.line;
    EXPECT_EQ(lines[0].text, c.line);
    EXPECT_EQ(lines[0].level, LogLevel::Info);
  }
}

// ---- the video network's wait ----

TEST_F(AdsManagerTest, RepeatedRequestsWithNoFillJoinOneWaitThatShowsOneVideoAndPaysOnce) {
  Enter(AdsScenes::kMission);
  // Each round asks again while the wait of the first is still running. If every request started
  // its own wait, five would be running after the loop.
  for (int tap = 0; tap < 5; ++tap) {
    Heard().clear();
    ads->ShowRewardedVideoOnPriority(AdsManager::Priority::MainNetwork);
    Step();
    EXPECT_TRUE(ads->isWaitingForVideoNetwork());
  }
  Heard().clear();
  // Five waits would report five times in this frame.
  Step();
  EXPECT_EQ(Heard(), (Journal{"mission.VideoNotAvailable"})) << "one wait reports once per frame";
  fake->ready["rewardedVideo"] = true;
  Step();
  fake->ready["rewardedVideo"] = true;  // ready again at once: a second wait would show it again
  Step(3);
  EXPECT_EQ(fake->Count("video.ShowWithCallback rewardedVideo"), 1u);
  EXPECT_FALSE(ads->isWaitingForVideoNetwork());
  ASSERT_EQ(fake->finishCallbacks.size(), 1u);
  Heard().clear();
  // Only one showing was made, so there is one callback and one payment for all five requests.
  fake->finishCallbacks[0](ShowResult::Finished);
  Step();
  EXPECT_EQ(Heard(), (Journal{"mission.GiveRewardedVideoReward"}));
}

TEST_F(AdsManagerTest, ARequestAfterTheWaitEndedStartsANewWait) {
  Enter(AdsScenes::kMission);
  fake->ready["rewardedVideo"] = true;
  ads->ShowVideoNetworkRewardedAd();
  EXPECT_FALSE(ads->isWaitingForVideoNetwork()) << "a ready placement is shown at once";
  // The first showing used up the ready placement, so this call finds nothing to show and begins
  // to wait.
  ads->ShowVideoNetworkRewardedAd();
  EXPECT_TRUE(ads->isWaitingForVideoNetwork());
  fake->ready["rewardedVideo"] = true;
  Step();
  // One showing was made at once by the first call, the other by the wait.
  EXPECT_EQ(fake->Count("video.ShowWithCallback rewardedVideo"), 2u);
}

TEST_F(AdsManagerTest, TheWaitGoesOnWhileTheGameIsPaused) {
  Enter(AdsScenes::kMission);
  // Game time stands still from here on, so a wait measured in game time, like the quarter-second
  // checks of ShowAdWhenReady, would never get to its next check.
  scenes->world.time().timeScale = 0;
  ads->ShowRewardedVideoOnPriority(AdsManager::Priority::MainNetwork);
  Step(3);
  fake->ready["rewardedVideo"] = true;
  Step();
  EXPECT_EQ(fake->Count("video.ShowWithCallback rewardedVideo"), 1u);
}

// ---- threads ----

TEST_F(AdsManagerTest, EventsRaisedOnAnotherThreadTakeEffectOnTheMainThreadInTheNextFrame) {
  Enter(AdsScenes::kArmory);
  const std::thread::id mainThread = std::this_thread::get_id();
  std::thread network([&] {
    fake->rewarded.events.opened.Raise();
    fake->rewarded.events.rewarded.Raise(Reward{"coins", 25});
  });
  // Joined before anything is read. Both events have then surely been raised, and no other thread
  // is running while the results are compared.
  network.join();
  EXPECT_EQ(Heard(), Journal{}) << "nothing happens outside the frame";
  Step();
  EXPECT_EQ(Heard(), (Journal{"armory.GiveRewardedVideoReward"}));
  // The controller noted the thread it was called on. A handler run directly from the event would
  // have left the other thread's id here.
  EXPECT_EQ(HeardOnThread(), mainThread);
}

TEST_F(AdsManagerTest, EventsRaisedWhileFramesRunAreAllHandledOnce) {
  constexpr int kEvents = 200;
  log().ClearCaptured();
  std::thread network([&] {
    // How the raises fall among the frames differs from run to run, so the test can only check the
    // total and not what a single frame handles.
    for (int i = 0; i < kEvents; ++i) fake->banners.back()->events.loaded.Raise();
  });
  for (int frame = 0; frame < 20; ++frame) Step();
  network.join();
  // Events raised after the last of the 20 frames are still waiting. The thread has ended, so this
  // one frame must handle all that is left.
  Step();
  size_t handled = 0;
  // The comparison adds 1 for a matching line and 0 for any other.
  for (const LogLine& line : log().Captured()) handled += line.text == "HandleAdLoaded event received";
  EXPECT_EQ(handled, static_cast<size_t>(kEvents));
}

// ---- names ----

TEST_F(AdsManagerTest, OperationsAreCalledByName) {
  const TypeInfo* type = scenes->world.types().Find("AdsManager");
  ASSERT_NE(type, nullptr);
  fake->interstitials.back()->loaded = true;
  size_t from = fake->journal.size();
  // The empty braces stand for no arguments. ShowRewardedVideoOnPriority below is given its one
  // argument directly.
  ASSERT_TRUE(type->FindMethod("ShowAlternateAd")->call(*ads, {}));
  ASSERT_TRUE(type->FindMethod("ShowBanner")->call(*ads, {}));
  fake->rewarded.loaded = true;
  ASSERT_TRUE(type->FindMethod("ShowRewardedVideoOnPriority")->call(*ads, AdsManager::Priority::MainNetwork));
  EXPECT_EQ(JournalSince(from), (Journal{"interstitial.Show", "banner.Show", "rewarded.Show"}));
  // These are only looked up, not called. The text must match the registered name letter for
  // letter, DesroyBanner included, because scenes and other callers by name would break on a
  // change.
  for (const char* name :
       {"HideBanner", "DesroyBanner", "ShowInterstitial", "ShowVideoNetworkAd", "ShowMainNetworkRewardedAd",
        "ShowVideoNetworkRewardedAd", "ShowAdWhenReady", "ShowThirdNetworkAd", "CheckRewardedVideoAvailability",
        "RequestBanner", "RequestInterstitial", "RequestVideoNetworkAd", "RequestRewardBasedVideo",
        "WaitForVideoNetworkRewardedAd", "RewardedVideoNotAvailable", "GiveRewardedVideoRewardOnSuccessfullyComplete",
        "UserSkippedRewardedVideoAd", "HandleRewardBasedVideoRewarded"}) {
    EXPECT_NE(type->FindMethod(name), nullptr) << name;
  }
  // The tests above set these two fields by name through the scene's JSON.
  EXPECT_NE(type->FindField("gameMode"), nullptr);
  EXPECT_NE(type->FindField("device"), nullptr);
}

}  // namespace
}  // namespace nf::testing
