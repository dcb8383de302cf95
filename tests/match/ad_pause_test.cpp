// A full-screen ad holds the mission: while a revive video or an interstitial covers the
// screen, no enemy shot lands, the countdown stands and the mission's sounds hold; when
// the ad leaves, the game goes on from where it stood.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/scene_loader.h"
#include "framework/hit.h"
#include "player/character_health.h"
#include "services/ads/local_ad_networks.h"
#include "services/ads_manager.h"
#include "state/game_constants_local.h"
#include "tests/match/mission_fixture.h"

namespace nf::testing {
namespace {

// An enemy in range: it shoots the player 20 damage every quarter second of game time.
class Sharpshooter : public Behaviour {
 public:
  Ref<GameObject> target;
  void Start() override { InvokeRepeating("Shoot", 0.25f, 0.25f); }
  void Shoot() {
    if (!target) return;
    Hit hit;
    hit.Damage = 20;
    hit.Attacker = &gameObject();
    hit.Target = target;
    // What the character's relay of "OnHit" hands the player's health.
    if (CharacterHealth* health = target->GetComponent<CharacterHealth>()) health->OnTakenHit(hit);
  }
};

class AdPause : public MissionFixture {
 protected:
  static constexpr double kRewardedSeconds = 2;
  static constexpr double kAdSeconds = 1;

  void SetUp() override {
    Result<Json> config = ReadJsonFile(std::filesystem::path(NIGHTFORT_ASSET_DIR) / "config.json");
    ASSERT_TRUE(config.ok()) << config.message();
    Json& local = (*config)["ads"]["localNetworks"];
    local["loadSeconds"] = 0.1;
    local["adSeconds"] = kAdSeconds;
    local["rewardedSeconds"] = kRewardedSeconds;
    local["skipAfterSeconds"] = 0.5;
    world().SetConfig(*config);
    Result<std::unique_ptr<LocalAdNetworks>> networks =
        LocalAdNetworks::Create(*config, LocalAdNetworksOptions{AdsMode::Fill, false, true, TestWorld::kFrameSeconds});
    ASSERT_TRUE(networks.ok()) << networks.message();
    screen = &world().AddSystem(std::move(*networks)).screen();
    world().types().Register<Sharpshooter>("Sharpshooter",
                                           [](TypeBuilder<Sharpshooter>& t) { t.Method("Shoot", &Sharpshooter::Shoot); });

    missionBuildIndex = 4;  // the ad service routes a video's outcome to the mission there
    Open(1);
    GameObject& service = world().CreateGameObject("AdsManager");
    service.AddComponent<AdsManager>();
    world().DontDestroyOnLoad(service);
    StartPlaying();
    test.StepSeconds(0.5);  // the ads load
    ASSERT_TRUE(AdsManager::instance->CheckRewardedVideoAvailability());
    health = &Get<CharacterHealth>("/Player");
    GameObject& enemy = world().CreateGameObject("Sharpshooter");
    enemy.AddComponent<Sharpshooter>().target = &Object("/Player");
  }

  // Steps until the ad has left the screen; the number of frames it took.
  int StepWhileCovered() {
    int frames = 0;
    while (screen->overlay() && frames < 1000) {
      test.Step();
      ++frames;
    }
    return frames;
  }

  LocalAdScreen* screen = nullptr;
  CharacterHealth* health = nullptr;
};

TEST_F(AdPause, ARevivedPlayerComesBackWithFullHealthAndTheCountdownWhereTheVideoOpened) {
  // The enemy is in range: over as long as a video lasts it would bring the player down.
  const float startHealth = health->Health;
  test.StepSeconds(kRewardedSeconds);
  ASSERT_LE(health->Health, startHealth - 100) << "the enemy hurts the player while the game runs";
  health->Health = 60;
  auto& music = Get<AudioSource>("/Sounds/Music");
  music.Play();
  test.Step();

  const float countdown = game().timeCount;
  const float healthAtOpen = health->Health;
  ASSERT_GT(healthAtOpen, 0);
  const int framesBefore = world().time().frameCount;
  const double musicAt = music.time();
  game().OnClickReviveButton();
  ASSERT_TRUE(screen->overlay().has_value());
  EXPECT_EQ(screen->overlay()->kind, AdKind::RewardedVideo);
  EXPECT_TRUE(world().platformPaused());
  EXPECT_TRUE(world().GetSystem<AudioSystem>()->mixer().held());

  int frames = 0;
  while (screen->overlay() && frames < 1000) {
    test.Step();
    ++frames;
    ASSERT_EQ(game().timeCount, countdown) << "frame " << frames << " of the video";
    ASSERT_GE(health->Health, healthAtOpen) << "no shot lands under the video, frame " << frames;
  }
  // The video's frames were counted: it played its length in frames, headless.
  EXPECT_GE(frames, static_cast<int>(kRewardedSeconds / TestWorld::kFrameSeconds));
  EXPECT_EQ(world().time().frameCount, framesBefore + frames);
  EXPECT_EQ(health->Health, health->MaxHealth);
  EXPECT_EQ(game().timeCount, countdown);
  EXPECT_DOUBLE_EQ(music.time(), musicAt);
  EXPECT_FALSE(GameConstantsLocal::PlayerKilled);
  EXPECT_EQ(world().time().timeScale, 1);

  // The next frame the game goes on, by one frame.
  test.Step();
  EXPECT_FALSE(world().platformPaused());
  EXPECT_FALSE(world().GetSystem<AudioSystem>()->mixer().held());
  EXPECT_NEAR(game().timeCount, countdown - TestWorld::kFrameSeconds, 1e-4);
  EXPECT_GT(music.time(), musicAt);
}

TEST_F(AdPause, AnInterstitialHoldsTheMissionUntilItCloses) {
  const float countdown = game().timeCount;
  const float healthBefore = health->Health;
  AdsManager::instance->ShowInterstitial();
  ASSERT_TRUE(screen->overlay().has_value());
  EXPECT_EQ(screen->overlay()->kind, AdKind::Interstitial);
  const int frames = StepWhileCovered();
  EXPECT_GE(frames, static_cast<int>(kAdSeconds / TestWorld::kFrameSeconds));
  EXPECT_EQ(game().timeCount, countdown);
  EXPECT_EQ(health->Health, healthBefore);
  test.StepSeconds(0.3);
  EXPECT_LT(game().timeCount, countdown);
  EXPECT_LT(health->Health, healthBefore) << "the enemy shoots again once the game goes on";
}

}  // namespace
}  // namespace nf::testing
