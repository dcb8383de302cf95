// The ad pause in a headless run of the whole game: mission 9 with its own enemies closing
// in and shooting, the ad networks on the counted-frame clock and ads that close once
// played out. While a revive video or an interstitial covers the screen no shot lands, no
// enemy moves and the countdown stands; the video's reward fills the health and the
// countdown is where it was when the video opened; then the enemies shoot again.
#include <gtest/gtest.h>

#include <vector>

#include "app/game_session.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world.h"
#include "enemies/ai_behaviour.h"
#include "match/game_play.h"
#include "framework/third_person_controller.h"
#include "player/character_health.h"
#include "services/ads/local_ad_networks.h"
#include "services/ads_manager.h"
#include "state/game_constants_local.h"
#include "tests/support/test_world.h"

namespace nf::testing {
namespace {

class HeadlessAdPause : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override {
    Options options;
    options.headless = true;
    options.scene = 4;
    options.level = 9;
    options.data = std::filesystem::path(NIGHTFORT_ASSET_DIR);
    options.profile = scratch.path() / "profile.sqlite3";
    options.analytics = scratch.path() / "analytics.jsonl";
    session = std::make_unique<GameSession>(options);
    ASSERT_EQ(session->Start(), kExitOk);
    World& world = session->world();
    ASSERT_TRUE(FramesUntil([&] { return world.FindObjectOfType<GamePlay>() != nullptr; }));
    game = world.FindObjectOfType<GamePlay>();
    game->OnClickObjectivePanelOk();
    game->OnClickSkipVideo();
    ASSERT_TRUE(FramesUntil([] { return AdsManager::instance && AdsManager::instance->CheckRewardedVideoAvailability(); }));
    screen = &world.GetSystem<LocalAdNetworks>()->screen();
    health = game->fpsPlayer->GetComponent<CharacterHealth>();
    ASSERT_NE(health, nullptr);
    // Every enemy of the mission has noticed the player and comes to shoot.
    for (AIBehaviour* enemy : world.FindObjectsOfType<AIBehaviour>()) {
      enemy->StopPatroling();
      enemy->chasePlayer = true;
      enemies.push_back(enemy);
    }
    ASSERT_FALSE(enemies.empty());
  }

  bool FramesUntil(const std::function<bool()>& done, int limit = 6000) {
    for (int i = 0; i < limit && !done(); ++i) session->RunFrame(kFrame);
    return done();
  }
  std::vector<Vector3> EnemyPlaces() const {
    std::vector<Vector3> places;
    for (AIBehaviour* enemy : enemies) places.push_back(enemy->transform().position());
    return places;
  }
  // The enemies are in range: shots have landed and keep landing.
  void UntilShot(float below) {
    ASSERT_TRUE(FramesUntil([&] { return health->Health < below; })) << "the enemies reach the player and shoot";
    ASSERT_GT(health->Health, 0);
    ASSERT_FALSE(GameConstantsLocal::PlayerKilled);
  }

  TempDirectory scratch;
  std::unique_ptr<GameSession> session;
  GamePlay* game = nullptr;
  LocalAdScreen* screen = nullptr;
  CharacterHealth* health = nullptr;
  std::vector<AIBehaviour*> enemies;
};

TEST_F(HeadlessAdPause, ARevivedPlayerComesBackWithFullHealthAndTheCountdownWhereTheVideoOpened) {
  World& world = session->world();
  UntilShot(health->MaxHealth * 0.8f);
  const float countdown = game->timeCount;
  const float healthAtOpen = health->Health;
  const std::vector<Vector3> placesAtOpen = EnemyPlaces();
  const int framesAtOpen = world.time().frameCount;

  game->OnClickReviveButton();
  ASSERT_TRUE(screen->overlay().has_value());
  EXPECT_EQ(screen->overlay()->kind, AdKind::RewardedVideo);
  int frames = 0;
  while (screen->overlay() && frames < 6000) {
    session->RunFrame(kFrame);
    ++frames;
    ASSERT_EQ(game->timeCount, countdown) << "frame " << frames << " of the video";
    ASSERT_GE(health->Health, healthAtOpen) << "no shot lands under the video, frame " << frames;
  }
  // The video played its length in counted frames, and nothing of the game moved.
  const double rewardedSeconds = world.config()["ads"]["localNetworks"]["rewardedSeconds"].get<double>();
  EXPECT_GE(frames, static_cast<int>(rewardedSeconds / kFrame) - 1);
  EXPECT_EQ(world.time().frameCount, framesAtOpen + frames);
  EXPECT_EQ(EnemyPlaces(), placesAtOpen) << "no enemy moved under the video";
  EXPECT_EQ(health->Health, health->MaxHealth);
  EXPECT_EQ(game->timeCount, countdown);
  EXPECT_FALSE(GameConstantsLocal::PlayerKilled);

  // Then the game goes on where it stood, the enemies still in range.
  session->RunFrame(kFrame);
  EXPECT_FALSE(world.platformPaused());
  EXPECT_NEAR(game->timeCount, countdown - kFrame, 1e-4);
  UntilShot(health->MaxHealth);
}

TEST_F(HeadlessAdPause, AnInterstitialHoldsTheFightUntilItCloses) {
  UntilShot(health->MaxHealth * 0.9f);
  const float countdown = game->timeCount;
  const float healthAtOpen = health->Health;
  const std::vector<Vector3> placesAtOpen = EnemyPlaces();
  AdsManager::instance->ShowInterstitial();
  ASSERT_TRUE(screen->overlay().has_value());
  EXPECT_EQ(screen->overlay()->kind, AdKind::Interstitial);
  ASSERT_TRUE(FramesUntil([&] { return !screen->overlay(); }));
  EXPECT_EQ(game->timeCount, countdown);
  EXPECT_EQ(health->Health, healthAtOpen);
  EXPECT_EQ(EnemyPlaces(), placesAtOpen);
  UntilShot(healthAtOpen);
}

}  // namespace
}  // namespace nf::testing
