// The scenes of the ad tests: a build list of five scenes in the game's order, the
// splash holding the AdsManager, the armory and the mission holding stand-in
// controllers that write what they hear to a journal.
#pragma once

#include <string>
#include <thread>
#include <vector>

#include "engine/core/world.h"
#include "services/ads/ad_networks.h"
#include "services/ads_manager.h"
#include "services/rewarded_video_listener.h"
#include "tests/support/test_world.h"

namespace nf::testing {

// "mission.GiveRewardedVideoReward", "armory.WatchFullVideo", … in the order heard.
std::vector<std::string>& Heard();
// The thread of the latest call heard.
std::thread::id& HeardOnThread();

class TestMission : public Behaviour, public MissionRewardedVideoListener {
 public:
  void VideoNotAvailable() override { Note("mission.VideoNotAvailable"); }
  void GiveRewardedVideoReward() override { Note("mission.GiveRewardedVideoReward"); }
  void ShowFailedPanel() override { Note("mission.ShowFailedPanel"); }
  static void Note(std::string call);
};

class TestArmory : public Behaviour, public ArmoryRewardedVideoListener {
 public:
  void VideoNotAvailable() override { TestMission::Note("armory.VideoNotAvailable"); }
  void GiveRewardedVideoReward() override { TestMission::Note("armory.GiveRewardedVideoReward"); }
  void WatchFullVideo() override { TestMission::Note("armory.WatchFullVideo"); }
};

// Every id the service reads, in the local network's format; live and test ids differ.
Json AdTestConfig();

class AdsScenes {
 public:
  static constexpr int kSplash = 0, kMainMenu = 1, kLevelSelection = 2, kArmory = 3, kMission = 4;

  // Installs the networks (none: a world without them), then writes the scenes. `serviceFields` are the splash's
  // AdsManager fields as scene data, e.g. R"("gameMode": 1, "device": 2)".
  explicit AdsScenes(std::unique_ptr<AdNetworks> networks, const std::string& serviceFields = "",
                     Json config = AdTestConfig());

  // Loads the scene and runs the frame that applies it.
  void Enter(int buildIndex);
  // Enters the splash, where the service wakes and starts.
  AdsManager& StartService();

  TestWorld test;
  World& world = test.world();
};

}  // namespace nf::testing
