// The run report's gun fields, end to end through the binary: a stored profile picks and
// upgrades a gun, and the mission's report shows the gun the player holds as the mission
// tuned it — once, a restart included.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/scene_loader.h"
#include "engine/prefs/player_prefs.h"
#include "state/profile_keys.h"
#include "tests/support/binary_run.h"

namespace nf::testing {
namespace {

// A field of the Gun on the shipped player prefab's gun object `gun`.
Json ShippedGunField(const std::string& gun, const std::string& field) {
  Result<Json> prefab = ReadJsonFile(std::filesystem::path(NIGHTFORT_ASSET_DIR) / "prefabs/player.json");
  EXPECT_TRUE(prefab.ok()) << prefab.message();
  for (const Json& child : (*prefab)["children"][0]["children"]) {
    if (child["name"] != gun) continue;
    for (const Json& component : child["components"]) {
      if (component["type"] == "Gun") return component[field];
    }
  }
  ADD_FAILURE() << "no gun " << gun << " in the player prefab";
  return Json();
}

class RunReport : public Program {
 protected:
  // Stores these int keys in the run's profile, as the armory would have.
  void StoreProfile(const std::map<std::string, int>& keys) {
    Log log;
    Result<std::unique_ptr<PlayerPrefs>> opened = PlayerPrefs::Open(profilePath(), log);
    ASSERT_TRUE(opened.ok()) << opened.message();
    for (const auto& [key, value] : keys) (*opened)->SetInt(key, value);
    ASSERT_TRUE((*opened)->Commit().ok());
  }
  nlohmann::json Report(const std::string& arguments) {
    BinaryRun run = Nightfort("--headless --report json " + arguments + " " + profileOption());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find("[error]"), std::string::npos) << run.err;
    return nlohmann::json::parse(run.out, nullptr, false);
  }
};

TEST_F(RunReport, TheMissionReportsTheSelectedGunWithItsMagazineOneRoundLarger) {
  StoreProfile({{ProfileKeys::GunOwned("Rampart Rifle"), 1},
                {std::string(ProfileKeys::SelectedVehicle), 1},
                {ProfileKeys::GunMagazine("Rampart Rifle"), 1}});
  const nlohmann::json report = Report("--scene 4 --level 1 --frames 30");
  EXPECT_EQ(report["selectedGun"], 1);
  EXPECT_EQ(report["gun"], "Rampart Rifle");
  EXPECT_EQ(report["gunMagazine"], ShippedGunField("Rifle", "MagazineSize").get<int>() + 1);
  EXPECT_EQ(report["gunDamage"], ShippedGunField("Rifle", "Damage").get<double>());
  EXPECT_EQ(report["gunRange"], ShippedGunField("Rifle", "Distance").get<double>());
}

TEST_F(RunReport, MagazineTwoDamageThreeRangeOneGiveOneRoundFiveDamageAndFiftyRangeOnceAcrossARestart) {
  StoreProfile({{std::string(ProfileKeys::SelectedVehicle), 1},
                {ProfileKeys::GunMagazine("Rampart Rifle"), 2},
                {ProfileKeys::GunDamage("Rampart Rifle"), 3},
                {ProfileKeys::GunRange("Rampart Rifle"), 1}});
  // Into play, then the pause menu's Restart: the mission scene loads anew behind the
  // loading screen, and the report is the reloaded mission's.
  scratch.Write("restart.txt", "wait 0.1\nclick OK\nclick Skip\nwait 0.1\nclick Pause\nclick Restart\nwait 3\nquit\n");
  const nlohmann::json report = Report("--scene 4 --level 1 --frames 600 --script '" +
                                       (scratch.path() / "restart.txt").string() + "'");
  EXPECT_LT(report["frames"].get<int>(), 600) << "the script's quit ended the run";
  EXPECT_EQ(report["timeScale"], 0.0) << "the reloaded mission waits on its objective";
  std::ifstream analytics(scratch.path() / "analytics.jsonl");
  int starts = 0;
  for (std::string line; std::getline(analytics, line);) starts += line.find("\"Start_Level_1\"") != std::string::npos;
  EXPECT_EQ(starts, 2) << "the mission started twice";
  EXPECT_EQ(report["gun"], "Rampart Rifle");
  EXPECT_EQ(report["gunMagazine"], ShippedGunField("Rifle", "MagazineSize").get<int>() + 1);
  EXPECT_EQ(report["gunDamage"], ShippedGunField("Rifle", "Damage").get<double>() + 5);
  EXPECT_EQ(report["gunRange"], ShippedGunField("Rifle", "Distance").get<double>() + 50);
}

TEST_F(RunReport, OutsideAMissionTheReportHasTheSelectedGunButNoHeldGun) {
  StoreProfile({{std::string(ProfileKeys::SelectedVehicle), 3}});
  const nlohmann::json report = Report("--frames 5");
  EXPECT_EQ(report["selectedGun"], 3);
  EXPECT_FALSE(report.contains("gun"));
  EXPECT_FALSE(report.contains("gunMagazine"));
}

}  // namespace
}  // namespace nf::testing
