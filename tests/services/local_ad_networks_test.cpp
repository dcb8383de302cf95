// The local ad networks under the ad service: latencies in frames, fill and no fill,
// ads that cover the screen with a countdown and controls, the skip and slow modes, a
// person's close and skip, identical headless runs, and the worker thread of a window run.
#include "services/ads/local_ad_networks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "services/ads/frame_ad_clock.h"
#include "tests/services/ads_scenes.h"

namespace nf::testing {
namespace {

using Journal = std::vector<std::string>;

// A run of the service over the local networks. The test config's latencies: loads 0.1 s
// (6 frames), ads 1 s (60 frames), rewarded videos 2 s (120 frames), skip after 0.5 s
// (30 frames), slow loads 2 s (120 frames).
class LocalRun {
 public:
  explicit LocalRun(AdsMode mode, bool automaticViewer = true, Json config = AdTestConfig(),
                    bool workerThread = false) {
    // The config is read here first, because it is moved into the scenes below. A frame is fixed
    // at a sixtieth of a second, which turns the latencies in seconds into whole numbers of
    // frames.
    Result<std::unique_ptr<LocalAdNetworks>> created =
        LocalAdNetworks::Create(config, LocalAdNetworksOptions{mode, workerThread, automaticViewer, 1.0 / 60.0});
    // An ASSERT can't be used in a constructor, so a failure is only recorded.
    EXPECT_TRUE(created.ok());
    // Taken before ownership moves to the scenes; afterwards this pointer is the only way for a
    // test to reach the local networks.
    networks = created->get();
    scenes = std::make_unique<AdsScenes>(std::move(*created), "", std::move(config));
    // Entering the splash runs the first frame, so each test begins with frame 1 already behind
    // it.
    ads = &scenes->StartService();
  }

  void Step(int frames = 1) { scenes->test.Step(frames); }
  void Enter(int buildIndex) { scenes->Enter(buildIndex); }
  // Searches everything captured since the run began and compares whole lines, so true means the
  // line was written at some point, not just now.
  bool Logged(std::string_view line) const {
    for (const LogLine& l : scenes->test.log().Captured()) {
      if (l.text == line) return true;
    }
    return false;
  }
  size_t CountLogged(std::string_view line) const {
    size_t n = 0;
    for (const LogLine& l : scenes->test.log().Captured()) n += l.text == line;
    return n;
  }
  // Asked anew on each call. An empty result means that no ad covers the screen, so tests check it
  // before looking inside.
  std::optional<AdOverlay> overlay() const { return networks->screen().overlay(); }

  // Owns the world and all in it; the two pointers below are good only as long as this is.
  std::unique_ptr<AdsScenes> scenes;
  LocalAdNetworks* networks = nullptr;
  AdsManager* ads = nullptr;
};

TEST(FrameAdClock, WorkRunsAtTheEndOfTheFrameItFallsDueInTiesInTheOrderScheduled) {
  // With half a second a frame, 0.9 s is 1.8 frames and becomes 2, while 0.4 s is 0.8 and becomes
  // 1.
  FrameAdClock clock(0.5);
  Journal ran;
  clock.After(1.0, [&] { ran.push_back("b"); });   // 2 frames
  clock.After(0.0, [&] { ran.push_back("a"); });   // at least 1 frame
  clock.After(0.4, [&] { ran.push_back("a2"); });  // rounds to 1 frame
  clock.After(0.9, [&] {
    ran.push_back("c");
    clock.After(0, [&] { ran.push_back("d"); });  // scheduled while running: a later frame
  });
  clock.OnFrameEnd();
  // "b" was scheduled first but is not due until the next frame. "a" and "a2" fall due together
  // and keep their order.
  EXPECT_EQ(ran, (Journal{"a", "a2"}));
  clock.OnFrameEnd();
  EXPECT_EQ(ran, (Journal{"a", "a2", "b", "c"}));
  EXPECT_DOUBLE_EQ(clock.Now(), 1.0);
  // "d" was scheduled with no delay during frame 2, and still had to wait for frame 3. Work that
  // schedules itself again can't keep one frame from ending.
  clock.OnFrameEnd();
  EXPECT_EQ(ran.back(), "d");
  clock.After(0, [&] { ran.push_back("never"); });
  // Stop drops the work that is still waiting, so a later frame end runs nothing.
  clock.Stop();
  clock.OnFrameEnd();
  EXPECT_EQ(ran.back(), "d");
}

TEST(LocalAdNetworks, LoadsCompleteAfterTheirLatencyCountedInFrames) {
  LocalRun run(AdsMode::Fill);  // frame 1: the service starts and requests
  // Frames 2 to 6. The loads are finishing at the end of the last of them, too late for the
  // service to hear of it in that frame.
  run.Step(5);
  EXPECT_FALSE(run.Logged("HandleInterstitialLoaded event received"));
  run.Step();  // the loads completed at the end of frame 6; frame 7 hears them
  EXPECT_TRUE(run.Logged("HandleAdLoaded event received"));
  EXPECT_TRUE(run.Logged("HandleInterstitialLoaded event received"));
  EXPECT_TRUE(run.Logged("HandleRewardBasedVideoLoaded event received"));
  EXPECT_TRUE(run.ads->interstitial->IsLoaded());
  EXPECT_TRUE(run.networks->videoNetwork().IsReady("video"));
  EXPECT_TRUE(run.networks->videoNetwork().IsReady("rewardedVideo"));
  EXPECT_EQ(run.networks->localVideoNetwork().gameId(), "1234567");
  EXPECT_FALSE(run.networks->localVideoNetwork().testMode());
}

TEST(LocalAdNetworks, SlowLoadsTakeSeconds) {
  LocalRun run(AdsMode::Slow);
  // That is frame 111, short of the 120 frames a slow load takes; the 20 frames further down pass
  // that mark.
  run.Step(110);
  EXPECT_FALSE(run.Logged("HandleInterstitialLoaded event received"));
  EXPECT_FALSE(run.networks->videoNetwork().IsReady("video"));
  run.Step(20);
  EXPECT_TRUE(run.Logged("HandleInterstitialLoaded event received"));
  EXPECT_TRUE(run.networks->videoNetwork().IsReady("video"));
}

TEST(LocalAdNetworks, NoFillFailsEveryLoadWithTheNetworksMessageAndTheRewardedVideoKeepsAsking) {
  LocalRun run(AdsMode::NoFill);
  run.Step(60);
  EXPECT_TRUE(run.Logged("HandleFailedToReceiveAd event received with message: No fill"));
  // Exactly one failure in 60 frames: the interstitial is not requested again by itself, unlike
  // the rewarded video below.
  EXPECT_EQ(run.CountLogged("HandleInterstitialFailedToLoad event received with message: No fill"), 1u);
  // A load fails after 6 frames and is then asked for again, so 60 frames have room for more than
  // five failures. The lower bound leaves the exact pace open.
  EXPECT_GE(run.CountLogged("HandleRewardBasedVideoFailedToLoad event received with message: No fill"), 5u);
  EXPECT_FALSE(run.ads->CheckRewardedVideoAvailability());
  EXPECT_FALSE(run.networks->videoNetwork().IsReady("rewardedVideo"));
}

TEST(LocalAdNetworks, IdsOutsideTheNetworksFormatFailTheirLoads) {
  struct Case {
    const char* key;
    const char* value;
    const char* line;
  };
  const Case cases[] = {
      {"bannerUnitId", "not-a-unit",
       "HandleFailedToReceiveAd event received with message: Invalid ad unit id \"not-a-unit\"."},
      {"interstitialUnitId", "nf-test-ad-1111111111111111~1111111113",
       "HandleInterstitialFailedToLoad event received with message: Invalid ad unit id "
       "\"nf-test-ad-1111111111111111~1111111113\"."},
      {"appId", "nf-test-ad-111111111111111~1111111111",
       "HandleRewardBasedVideoFailedToLoad event received with message: Invalid application id "
       "\"nf-test-ad-111111111111111~1111111111\"."},
  };
  // Each case spoils one id in a fresh config. The bad application id comes to light only when the
  // rewarded video's load fails.
  for (const Case& c : cases) {
    Json config = AdTestConfig();
    config["ads"]["mainNetwork"][c.key] = c.value;
    LocalRun run(AdsMode::Fill, true, config);
    // Frame 7 is the first to hear a load's outcome, and this reaches frame 8.
    run.Step(7);
    EXPECT_TRUE(run.Logged(c.line)) << c.key;
  }
}

TEST(LocalAdNetworks, AGameIdThatIsNotDigitsLeavesThePlacementsUnready) {
  Json config = AdTestConfig();
  config["ads"]["videoNetwork"]["gameId"] = "game-1";
  LocalRun run(AdsMode::Fill, true, config);
  // Five times the load latency, so a placement that is still unready is not just late.
  run.Step(30);
  EXPECT_FALSE(run.networks->videoNetwork().IsReady("video"));
  EXPECT_TRUE(run.Logged("HandleInterstitialLoaded event received")) << "the main network is not affected";
}

TEST(LocalAdNetworks, TheBannerShowsOnceLoadedAndLeavesWhenHiddenOrDestroyed) {
  LocalRun run(AdsMode::Fill);
  // Called before the banner has loaded. The wish to show it is kept, and the banner appears with
  // the load, without a second call.
  run.ads->ShowBanner();
  EXPECT_FALSE(run.networks->screen().banner());
  run.Step(6);
  ASSERT_TRUE(run.networks->screen().banner());
  EXPECT_EQ(run.networks->screen().banner()->position, AdPosition::Top);
  run.ads->HideBanner();
  EXPECT_FALSE(run.networks->screen().banner());
  // Hiding keeps the loaded banner: it is back at once, with no frame and no new load in between.
  run.ads->ShowBanner();
  EXPECT_TRUE(run.networks->screen().banner());
  run.ads->DesroyBanner();
  EXPECT_FALSE(run.networks->screen().banner());
}

TEST(LocalAdNetworks, AShownInterstitialCoversTheScreenWithACountdownAndClosesItselfHeadless) {
  LocalRun run(AdsMode::Fill);
  // Frame 7: the interstitial is loaded and the service has heard so.
  run.Step(6);
  run.ads->ShowAlternateAd();
  ASSERT_TRUE(run.overlay());
  EXPECT_EQ(run.overlay()->kind, AdKind::Interstitial);
  // No frame has run since the show, so the full second is left. The tolerance allows for rounding
  // when sixtieths are added up.
  EXPECT_NEAR(run.overlay()->secondsLeft, 1.0, 1e-9);
  EXPECT_FALSE(run.overlay()->closeAvailable);
  EXPECT_FALSE(run.overlay()->skipAvailable);
  EXPECT_FALSE(run.ads->interstitial->IsLoaded()) << "a shown interstitial is used up";
  run.Step(30);
  EXPECT_NEAR(run.overlay()->secondsLeft, 0.5, 1e-9);
  EXPECT_TRUE(run.Logged("HandleInterstitialOpened event received"));
  // 60 frames in all: the countdown is at zero and the close control is there, but the ad still
  // covers the screen.
  run.Step(30);
  ASSERT_TRUE(run.overlay());
  EXPECT_TRUE(run.overlay()->closeAvailable);
  EXPECT_NEAR(run.overlay()->secondsLeft, 0, 1e-9);
  // The automatic viewer closes the ad one frame after the control appears, and the service hears
  // of the close one frame after that.
  run.Step();
  EXPECT_FALSE(run.overlay());
  run.Step();
  EXPECT_TRUE(run.Logged("HandleInterstitialClosed event received"));
}

TEST(LocalAdNetworks, ARewardedVideoPaysOnceWhenItHasPlayedOut) {
  LocalRun run(AdsMode::Fill);
  run.Step(6);
  // The reward goes to the listener of the active scene, so the armory has to be entered before
  // the show.
  run.Enter(AdsScenes::kArmory);
  run.ads->ShowRewardedVideoOnPriority(AdsManager::Priority::MainNetwork);
  ASSERT_TRUE(run.overlay());
  EXPECT_EQ(run.overlay()->kind, AdKind::RewardedVideo);
  EXPECT_FALSE(run.overlay()->skipAvailable);
  run.Step(30);
  EXPECT_TRUE(run.overlay()->skipAvailable);
  // 130 frames since the show, past the 120 of a rewarded video and the frames its close and
  // events need.
  run.Step(100);
  EXPECT_FALSE(run.overlay());
  EXPECT_EQ(Heard(), (Journal{"armory.GiveRewardedVideoReward"}));
  Journal lines;
  for (const LogLine& line : run.scenes->test.log().Captured()) {
    // Lines about loads are left out, since they belong to the loads before and after the show.
    // What remains is the course of this one show.
    if (line.text.starts_with("HandleRewardBasedVideo") && !line.text.starts_with("HandleRewardBasedVideoLoaded")) {
      lines.push_back(line.text);
    }
  }
  // The full list proves that the reward comes once, and before the close.
  EXPECT_EQ(lines,
            (Journal{"HandleRewardBasedVideoOpened event received", "HandleRewardBasedVideoStarted event received",
                     "HandleRewardBasedVideoRewarded event received for 25 coins",
                     "HandleRewardBasedVideoClosed event received"}));
  // The next load takes 6 frames, so 10 are enough for it.
  run.Step(10);
  EXPECT_TRUE(run.ads->rewardBasedVideo->IsLoaded()) << "loaded again after the reward and the close";
}

TEST(LocalAdNetworks, TheSkipModeSkipsEveryRewardedVideoOfBothNetworks) {
  struct Case {
    AdsManager::Priority priority;
    Journal heard;
  };
  const Case cases[] = {
      {AdsManager::Priority::MainNetwork, {}},  // closed before its reward: nobody is told
      {AdsManager::Priority::VideoNetwork, {"armory.WatchFullVideo"}},
  };
  for (const Case& c : cases) {
    LocalRun run(AdsMode::Skip);
    run.Step(6);
    run.Enter(AdsScenes::kArmory);
    run.ads->ShowRewardedVideoOnPriority(c.priority);
    ASSERT_TRUE(run.overlay());
    // The skip control appears after 30 frames; the other three leave time for the skip, the close
    // and its event.
    run.Step(33);
    EXPECT_FALSE(run.overlay()) << "skipped as soon as the skip control shows";
    EXPECT_EQ(Heard(), c.heard);
    EXPECT_FALSE(run.Logged("HandleRewardBasedVideoRewarded event received for 25 coins"));
  }
}

TEST(LocalAdNetworks, TheSkipModeLetsOtherAdsPlayOut) {
  LocalRun run(AdsMode::Skip);
  run.Step(6);
  run.ads->ShowVideoNetworkAd();
  ASSERT_TRUE(run.overlay());
  EXPECT_EQ(run.overlay()->kind, AdKind::Video);
  // One frame short of the 60 an ad lasts. Two more let it end and be closed, which shows that the
  // skip mode did not cut it.
  run.Step(59);
  EXPECT_TRUE(run.overlay());
  run.Step(2);
  EXPECT_FALSE(run.overlay());
}

TEST(LocalAdNetworks, WithAPersonWatchingAdsWaitForTheCloseAndSkipControls) {
  // Without the automatic viewer nothing is pressed unless the test calls Close or Skip.
  LocalRun run(AdsMode::Fill, false);
  run.Step(6);
  run.Enter(AdsScenes::kArmory);
  run.ads->ShowInterstitial();
  // Twice the length of the ad: it is long over and still waits with its close control.
  run.Step(120);
  ASSERT_TRUE(run.overlay());
  EXPECT_TRUE(run.overlay()->closeAvailable);
  run.networks->screen().Close();
  run.Step(2);
  EXPECT_FALSE(run.overlay());
  EXPECT_TRUE(run.Logged("HandleInterstitialClosed event received"));

  run.ads->ShowRewardedVideoOnPriority(AdsManager::Priority::VideoNetwork);
  // A skip without its control is ignored and not remembered, or the video would be gone 10 frames
  // later.
  run.networks->screen().Skip();  // no skip control yet
  run.Step(10);
  ASSERT_TRUE(run.overlay());
  // With the 10 frames above this makes 30, the point at which the control appears.
  run.Step(20);
  EXPECT_TRUE(run.overlay()->skipAvailable);
  run.networks->screen().Skip();
  run.Step(2);
  EXPECT_FALSE(run.overlay());
  EXPECT_EQ(Heard(), (Journal{"armory.WatchFullVideo"}));
}

TEST(LocalAdNetworks, AShowWhileAnotherAdCoversTheScreenFails) {
  LocalRun run(AdsMode::Fill);
  run.Step(6);
  run.Enter(AdsScenes::kArmory);
  run.ads->ShowInterstitial();
  // Shown in the same frame as the interstitial, so the screen is already taken.
  run.ads->ShowRewardedVideoOnPriority(AdsManager::Priority::VideoNetwork);
  run.Step(2);
  EXPECT_EQ(run.overlay()->kind, AdKind::Interstitial);
  EXPECT_TRUE(run.Logged("The ad failed to be shown."));
  // A show that failed is neither a skip nor a reward, so the armory hears nothing.
  EXPECT_EQ(Heard(), Journal{});
  EXPECT_TRUE(run.networks->videoNetwork().IsReady("rewardedVideo")) << "the placement stays ready";
}

// One scripted headless run: every log line with the frame it was written in.
std::vector<std::pair<int, std::string>> ScriptedRun(AdsMode mode) {
  LocalRun run(mode);
  std::vector<std::pair<int, std::string>> lines;
  // Index of the first captured line not yet copied. The log hands out all its lines each time,
  // and this makes sure that each is taken once.
  size_t seen = 0;
  auto step = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      // Lines written between steps, by Enter or by a show, are collected after the next frame and
      // carry its number. That is the same in each run, so runs can still be compared.
      run.Step();
      std::vector<LogLine> captured = run.scenes->test.log().Captured();
      for (; seen < captured.size(); ++seen)
        lines.emplace_back(run.scenes->world.time().frameCount, captured[seen].text);
    }
  };
  step(10);
  run.Enter(AdsScenes::kArmory);
  run.ads->ShowRewardedVideoOnPriority(AdsManager::Priority::MainNetwork);
  // Long enough for a full rewarded video of 120 frames before the scene changes.
  step(150);
  run.Enter(AdsScenes::kMission);
  run.ads->ShowAlternateAd();
  step(80);
  run.ads->ShowAlternateAd();
  // Asked for in the same frame as the ad above, so the script also covers a show that may find
  // the screen taken.
  run.ads->ShowRewardedVideoOnPriority(AdsManager::Priority::MainNetwork);
  step(200);
  return lines;
}

TEST(LocalAdNetworks, HeadlessRunsAreAlwaysTheSame) {
  for (AdsMode mode : {AdsMode::Fill, AdsMode::NoFill, AdsMode::Skip, AdsMode::Slow}) {
    auto first = ScriptedRun(mode);
    // Two empty runs would be equal as well, so the comparison needs this check to mean anything.
    EXPECT_FALSE(first.empty());
    // Lines and frame numbers must both match, so an event that arrives a single frame later is a
    // difference.
    EXPECT_EQ(ScriptedRun(mode), first) << AdsModeName(mode);
  }
}

// Steps frames until `done`, a millisecond apart, for at most ten seconds of frames.
bool StepUntil(LocalRun& run, const std::function<bool()>& done) {
  for (int frame = 0; frame < 10000; ++frame) {
    if (done()) return true;
    run.Step();
    // With a worker thread the ads run in real time, not in frames, so the loop has to give that
    // thread time to work.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // One last look, since the final frame may have brought what was waited for.
  return done();
}

TEST(LocalAdNetworks, InAWindowTheNetworksRaiseEventsOnAWorkerAndTheServiceHearsThemOnTheMainThread) {
  std::mutex mutex;  // before the run: the worker may touch them until the run ends
  std::thread::id raisedOn;
  Json config = AdTestConfig();
  // These times are really waited for, so they are kept short. Skipping is allowed only after 1 s,
  // far beyond the video's 0.05 s, so the skip control plays no part.
  config["ads"]["localNetworks"]["loadSeconds"] = 0.01;
  config["ads"]["localNetworks"]["rewardedSeconds"] = 0.05;
  config["ads"]["localNetworks"]["skipAfterSeconds"] = 1;
  LocalRun run(AdsMode::Fill, true, config, true);
  // Subscribed to the network itself, not through the service, so this handler runs on the thread
  // that raises the event.
  run.networks->mainNetwork().RewardBasedVideo().events().rewarded.Subscribe([&](const Reward&) {
    std::lock_guard lock(mutex);
    raisedOn = std::this_thread::get_id();
  });
  ASSERT_TRUE(StepUntil(run, [&] { return run.Logged("HandleRewardBasedVideoLoaded event received"); }));
  run.Enter(AdsScenes::kArmory);
  run.ads->ShowRewardedVideoOnPriority(AdsManager::Priority::MainNetwork);
  // The reward comes before the close, so both are awaited: the listener has been told and the
  // screen is free.
  ASSERT_TRUE(StepUntil(run, [&] { return !Heard().empty() && !run.overlay(); }));
  EXPECT_EQ(Heard(), (Journal{"armory.GiveRewardedVideoReward"}));
  EXPECT_EQ(HeardOnThread(), std::this_thread::get_id());
  // Declared after the run, so the lock is released before the run ends and can't hold up a worker
  // that is still raising an event.
  std::lock_guard lock(mutex);
  // A default id would mean that the handler never ran, and the check below would then pass for
  // nothing.
  EXPECT_NE(raisedOn, std::thread::id());
  EXPECT_NE(raisedOn, std::this_thread::get_id());
}

// Game work of the active scene: an update count and game time on both clocks.
class GameTicker : public Behaviour {
 public:
  int updates = 0;
  void Update() override { ++updates; }
};

TEST(LocalAdNetworks, AShownAdHoldsTheGameWhileItsEventsStillArrive) {
  const struct {
    const char* ad;
    int scene;
    std::function<void(AdsManager&)> show;
    Journal heard;
  } cases[] = {
      {"interstitial", AdsScenes::kMission, [](AdsManager& ads) { ads.ShowInterstitial(); }, {}},
      {"rewarded video", AdsScenes::kMission,
       [](AdsManager& ads) { ads.ShowRewardedVideoOnPriority(AdsManager::Priority::MainNetwork); },
       {"mission.GiveRewardedVideoReward"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ad);
    LocalRun run(AdsMode::Fill);
    run.Step(6);
    run.Enter(c.scene);
    World& world = run.scenes->world;
    // Added after Enter, so it belongs to the scene that the ad is going to hold.
    GameTicker& ticker = world.CreateGameObject("Ticker").AddComponent<GameTicker>();
    run.Step(3);
    // Count, times and frame number are taken just before the show, as the marks everything below
    // is measured from.
    const int updates = ticker.updates;
    const double time = world.time().time, unscaledTime = world.time().unscaledTime;
    const int frames = world.time().frameCount;
    c.show(*run.ads);
    ASSERT_TRUE(run.overlay());
    // The hold begins with the show itself, before another frame runs.
    EXPECT_TRUE(world.platformPaused());
    int covered = 0;
    // The limit of 500 frames keeps the test from hanging if the ad never closes; the longest ad
    // here plays for 120.
    while (run.overlay() && covered < 500) {
      run.Step();
      ++covered;
    }
    EXPECT_GT(covered, 50) << "the ad played its length, counted in frames";
    // Frames go on being counted under the ad, while updates and both game clocks stand still.
    EXPECT_EQ(world.time().frameCount, frames + covered);
    EXPECT_EQ(ticker.updates, updates);
    // Compared exactly, because time that is held must not have moved by even a rounding error.
    EXPECT_EQ(world.time().time, time);
    EXPECT_EQ(world.time().unscaledTime, unscaledTime);
    EXPECT_EQ(Heard(), c.heard) << "the video's outcome reached the game during the pause";
    // The frame in which the ad left was still a held one. The next is the first to reach the
    // game, and it runs a single update.
    run.Step();
    EXPECT_FALSE(world.platformPaused());
    EXPECT_EQ(ticker.updates, updates + 1);
  }
}

TEST(LocalAdNetworks, InAWindowAnAdHoldsTheGameUntilThePersonClosesIt) {
  Json config = AdTestConfig();
  config["ads"]["localNetworks"]["loadSeconds"] = 0.01;
  // Makes the close control appear after 0.05 s of real time instead of a full second.
  config["ads"]["localNetworks"]["adSeconds"] = 0.05;
  LocalRun run(AdsMode::Fill, false, config, true);
  World& world = run.scenes->world;
  ASSERT_TRUE(StepUntil(run, [&] { return run.Logged("HandleInterstitialLoaded event received"); }));
  run.Enter(AdsScenes::kMission);
  GameTicker& ticker = world.CreateGameObject("Ticker").AddComponent<GameTicker>();
  run.Step();
  const int updates = ticker.updates;
  run.ads->ShowInterstitial();
  // Waits for the control and not for the ad to go, since with nobody watching it would stay.
  ASSERT_TRUE(StepUntil(run, [&] { return run.overlay() && run.overlay()->closeAvailable; }));
  run.Step(5);  // played out, and nobody has closed it yet
  EXPECT_TRUE(world.platformPaused());
  EXPECT_EQ(ticker.updates, updates);
  run.networks->screen().Close();
  // The condition is checked before each frame, so stepping stops right after the first update.
  // The count below can therefore be exactly one higher.
  ASSERT_TRUE(StepUntil(run, [&] { return ticker.updates > updates; }));
  EXPECT_FALSE(run.overlay());
  EXPECT_EQ(ticker.updates, updates + 1);
}

}  // namespace
}  // namespace nf::testing
