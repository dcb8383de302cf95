/*
 * Builds a small game world for the ad service and records which controller methods the service
 * calls. The constructor registers the types, sets the configuration and writes five scenes, which
 * become the build list. StartService then enters the first scene, which creates the service, and
 * Enter moves on to others. Controllers add their calls to one list shared by the whole process,
 * so each new AdsScenes empties it.
 */
#include "tests/services/ads_scenes.h"

#include "engine/core/scene_manager.h"
#include "services/register_services_types.h"

namespace nf::testing {

std::vector<std::string>& Heard() {
  static std::vector<std::string> heard;
  return heard;
}

std::thread::id& HeardOnThread() {
  // Names no thread until the first call is noted, and after that the thread of the latest call.
  static std::thread::id thread;
  return thread;
}

void TestMission::Note(std::string call) {
  Heard().push_back(std::move(call));
  HeardOnThread() = std::this_thread::get_id();
}

Json AdTestConfig() {
  return Json::parse(R"({
    "applicationIdentifier": "com.example.test",
    "ads": {
      "mainNetwork": {
        "appId": "nf-test-ad-1111111111111111~1111111111",
        "bannerUnitId": "nf-test-ad-1111111111111111/1111111112",
        "interstitialUnitId": "nf-test-ad-1111111111111111/1111111113",
        "rewardedUnitId": "nf-test-ad-1111111111111111/1111111114",
        "testAppId": "nf-test-ad-0000000000000000~0000000000",
        "testBannerUnitId": "nf-test-ad-0000000000000000/0000000001",
        "testInterstitialUnitId": "nf-test-ad-0000000000000000/0000000002",
        "testRewardedUnitId": "nf-test-ad-0000000000000000/0000000003",
        "testDevices": {"galaxyE7": "e7e7e7e7e7e7e7e7e7e7e7e7e7e7e7e7", "J7": "a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7a7",
                        "galaxyTabA": "abababababababababababababababab", "other": "00000000000000000000000000000000"}
      },
      "videoNetwork": {"gameId": "1234567"},
      "localNetworks": {
        "loadSeconds": 0.1, "slowLoadSeconds": 2, "adSeconds": 1, "rewardedSeconds": 2, "skipAfterSeconds": 0.5,
        "rewardType": "coins", "rewardAmount": 25, "noFillMessage": "No fill",
        "placements": {"video": {"rewarded": false}, "rewardedVideo": {"rewarded": true}}
      }
    }
  })");
}

AdsScenes::AdsScenes(std::unique_ptr<AdNetworks> networks, const std::string& serviceFields, Json config) {
  Heard().clear();
  // The scenes name their components by type, so the types have to be known before one is loaded.
  RegisterServicesTypes(world.types());
  world.types().Register<TestMission>("TestMission");
  world.types().Register<TestArmory>("TestArmory");
  world.SetConfig(std::move(config));
  // A null pointer gives a world without ad networks.
  if (networks) world.AddSystem(std::move(networks));

  // The place in this array is the build index, so the order must agree with the AdsScenes
  // constants. Extra service fields follow the type after a comma: "device": 1 gives {"type":
  // "AdsManager", "device": 1}.
  const std::string scenes[] = {
      R"({"name": "Splash", "objects": [{"name": "AdsManager", "components": [{"type": "AdsManager")" +
          (serviceFields.empty() ? "" : ", " + serviceFields) + "}]}]}",
      R"({"name": "Main Menu", "objects": [{"name": "Main Menu"}]})",
      R"({"name": "Level Selection", "objects": [{"name": "Level Selection"}]})",
      R"({"name": "Armory", "objects": [{"name": "Garage", "components": [{"type": "TestArmory"}]}]})",
      R"({"name": "Mission", "objects": [{"name": "GamePlay", "components": [{"type": "TestMission"}]}]})",
  };
  std::vector<std::string> paths;
  for (size_t i = 0; i < std::size(scenes); ++i) {
    paths.push_back("scenes/scene" + std::to_string(i) + ".json");
    test.assets().Write(paths.back(), scenes[i]);
  }
  world.sceneManager().SetBuildList(paths);
}

void AdsScenes::Enter(int buildIndex) {
  world.sceneManager().LoadScene(buildIndex);
  // Waiting events and a running wait are also handled in this frame, so it can add to Heard.
  test.Step();
}

AdsManager& AdsScenes::StartService() {
  Enter(kSplash);
  // The service must have set instance by the end of that first frame.
  return *AdsManager::instance;
}

}  // namespace nf::testing
