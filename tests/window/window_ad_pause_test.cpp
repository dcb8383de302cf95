// The ad pause in a window: the game session of a window run, whose ad networks work on a
// worker thread on the wall clock and whose ads wait for a person to close them. While a
// revive video covers the window the mission stands still and is drawn under the ad; a
// press on the ad's close control lets it go on. Skipped where there is no display.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "app/ad_overlay.h"
#include "app/game_session.h"
#include "engine/audio/audio_system.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/window.h"
#include "match/game_play.h"
#include "framework/third_person_controller.h"
#include "player/character_health.h"
#include "services/ads/local_ad_networks.h"
#include "services/ads_manager.h"
#include "tests/support/test_world.h"

namespace nf::testing {
namespace {

class WindowAdPause : public ::testing::Test {
 protected:
  void SetUp() override {
    Result<Json> config = ReadJsonFile(std::filesystem::path(NIGHTFORT_ASSET_DIR) / "config.json");
    ASSERT_TRUE(config.ok()) << config.message();
    Json& local = (*config)["ads"]["localNetworks"];
    local["loadSeconds"] = 0.05;
    local["rewardedSeconds"] = 0.4;
    local["adSeconds"] = 0.4;
    local["skipAfterSeconds"] = 0.2;
    scratch.Write("config.json", config->dump());
    Options options;
    options.scene = 4;
    options.level = 1;
    options.data = std::filesystem::path(NIGHTFORT_ASSET_DIR);
    options.config = scratch.path() / "config.json";
    options.profile = scratch.path() / "profile.sqlite3";
    options.analytics = scratch.path() / "analytics.jsonl";
    session = std::make_unique<GameSession>(options);
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display (run under xvfb-run)";
    ASSERT_EQ(session->Start(), kExitOk);
    ASSERT_NE(session->window(), nullptr);
  }

  // One frame as the window loop runs it, a few milliseconds of wall clock apart.
  void Frame() {
    session->input().screenSize = Vector2(session->window()->DrawableSize());
    session->RunFrame(1.0 / 60.0);
    session->window()->Swap();
    std::this_thread::sleep_for(std::chrono::milliseconds(4));
  }
  bool FramesUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 2000; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  // The objective's OK and the intro's skip: the player has the controls.
  GamePlay& StartPlaying() {
    World& world = session->world();
    EXPECT_TRUE(FramesUntil([&] { return world.FindObjectOfType<GamePlay>() != nullptr; }));
    GamePlay& game = *world.FindObjectOfType<GamePlay>();
    game.OnClickObjectivePanelOk();
    game.OnClickSkipVideo();
    return game;
  }
  void PressClose() {
    const ScreenRect close = AdCloseRect(session->input().screenSize);
    PressAt(Vector2(close.x + 5, close.y + 5));
  }
  void PressAt(Vector2 point) {
    for (PlatformEventType type : {PlatformEventType::MouseButtonDown, PlatformEventType::MouseButtonUp}) {
      PlatformEvent event;
      event.type = type;
      event.position = point;
      session->input().Queue(event);
    }
  }

  TempDirectory scratch;
  std::unique_ptr<GameSession> session;
};

TEST_F(WindowAdPause, ARevivedPlayerComesBackAsTheGameStoodWhenTheVideoOpened) {
  World& world = session->world();
  LocalAdScreen& screen = world.GetSystem<LocalAdNetworks>()->screen();
  ASSERT_TRUE(FramesUntil([&] { return world.FindObjectOfType<GamePlay>() != nullptr; }));
  GamePlay& game = *world.FindObjectOfType<GamePlay>();
  game.OnClickObjectivePanelOk();
  game.OnClickSkipVideo();
  ASSERT_TRUE(FramesUntil([&] { return AdsManager::instance && AdsManager::instance->CheckRewardedVideoAvailability(); }));
  Frame();
  CharacterHealth& health = *game.fpsPlayer->GetComponent<CharacterHealth>();
  health.Health = health.MaxHealth / 4;
  const float healthAtOpen = health.Health;
  const float countdown = game.timeCount;
  ASSERT_LT(countdown, game.levelTime) << "the countdown runs";

  game.OnClickReviveButton();
  ASSERT_TRUE(screen.overlay().has_value());
  ASSERT_TRUE(FramesUntil([&] { return screen.overlay() && screen.overlay()->closeAvailable; }));
  // The ad's clock is the wall's: on a slow machine its close control may come within a
  // frame or two. The frames go on under it however many came before.
  const int framesWithAd = world.time().frameCount;
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(world.time().frameCount, framesWithAd + 3) << "the ad's frames run, drawn in the window";
  EXPECT_TRUE(screen.overlay().has_value());
  EXPECT_TRUE(world.platformPaused());
  EXPECT_TRUE(world.GetSystem<AudioSystem>()->mixer().held());
  EXPECT_EQ(game.timeCount, countdown);
  // The reward reached the game through the main-thread queue while it stood still.
  ASSERT_TRUE(FramesUntil([&] { return health.Health == health.MaxHealth; }));
  EXPECT_EQ(game.timeCount, countdown);
  EXPECT_GT(health.MaxHealth, healthAtOpen);

  PressClose();
  // The ad leaves on the networks' worker; the first frame after it runs the game again.
  ASSERT_TRUE(FramesUntil([&] { return !world.platformPaused(); }));
  EXPECT_FALSE(screen.overlay().has_value());
  EXPECT_NEAR(game.timeCount, countdown - 1.0f / 60, 1e-4) << "the game went on by one frame";
  EXPECT_EQ(health.Health, health.MaxHealth);
  EXPECT_FALSE(world.GetSystem<AudioSystem>()->mixer().held());
}

TEST_F(WindowAdPause, AnInterstitialHoldsTheMissionUntilThePersonClosesIt) {
  World& world = session->world();
  LocalAdScreen& screen = world.GetSystem<LocalAdNetworks>()->screen();
  GamePlay& game = StartPlaying();
  // The ads have loaded once the rewarded video has (they load together, as quickly).
  ASSERT_TRUE(FramesUntil([&] { return AdsManager::instance && AdsManager::instance->CheckRewardedVideoAvailability(); }));
  for (int i = 0; i < 10; ++i) Frame();
  const float countdown = game.timeCount;
  ASSERT_LT(countdown, game.levelTime) << "the countdown runs";
  AdsManager::instance->ShowInterstitial();
  ASSERT_TRUE(screen.overlay().has_value());
  EXPECT_EQ(screen.overlay()->kind, AdKind::Interstitial);
  ASSERT_TRUE(FramesUntil([&] { return screen.overlay() && screen.overlay()->closeAvailable; }));
  // Played out, it stays until closed, and the mission stands meanwhile.
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_TRUE(world.platformPaused());
  EXPECT_EQ(game.timeCount, countdown);
  PressClose();
  ASSERT_TRUE(FramesUntil([&] { return !world.platformPaused(); }));
  EXPECT_NEAR(game.timeCount, countdown - 1.0f / 60, 1e-4) << "the game went on by one frame";
}

}  // namespace
}  // namespace nf::testing
