// The armory through the real binary, as a player or CI runs it: a script buys the rifle,
// upgrades its magazine once and continues to the mission, which holds the rifle with its
// magazine one round larger; the autoplay bot buys what the
// recommendation asks for, or goes on with the best gun it owns. The stored profile is read
// back from the run's database.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/scene_loader.h"
#include "engine/prefs/player_prefs.h"
#include "tests/support/binary_run.h"

namespace nf::testing {
namespace {

// The magazine of the shipped player prefab's rifle, before any upgrade.
int ShippedRifleMagazine() {
  Result<Json> prefab = ReadJsonFile(std::filesystem::path(NIGHTFORT_ASSET_DIR) / "prefabs/player.json");
  EXPECT_TRUE(prefab.ok()) << prefab.message();
  for (const Json& child : (*prefab)["children"][0]["children"]) {
    if (child["name"] != "Rifle") continue;
    for (const Json& component : child["components"]) {
      if (component["type"] == "Gun") return component["MagazineSize"].get<int>();
    }
  }
  ADD_FAILURE() << "the player prefab has no Rifle";
  return 0;
}

class ArmoryRun : public Program {
 protected:
  // Writes the keys to the run's profile before it starts.
  void StoreBeforeTheRun(std::initializer_list<std::pair<const char*, int>> keys) {
    std::unique_ptr<PlayerPrefs> prefs = OpenProfile();
    for (const auto& [key, value] : keys) prefs->SetInt(key, value);
    ASSERT_TRUE(prefs->Commit().ok());
  }
  std::unique_ptr<PlayerPrefs> OpenProfile() {
    Result<std::unique_ptr<PlayerPrefs>> opened = PlayerPrefs::Open(profilePath(), log_);
    EXPECT_TRUE(opened.ok()) << opened.message();
    return std::move(*opened);
  }
  BinaryRun Run(const std::string& arguments) { return Nightfort(arguments + " " + profileOption()); }

  Log log_;
};

TEST_F(ArmoryRun, AScriptBuysTheRifleUpgradesItsMagazineAndContinuesToTheMission) {
  StoreBeforeTheRun({{"CurrentCash", 1000}});
  scratch.Write("armory.txt",
                "wait 0.3\n"
                "click /ArmoryCanvas/mandatoryUpgradePanel/Frame/mandatoryUpgradeOkButton\n"
                "wait 0.2\nclick /ArmoryCanvas/buyButton\n"
                "wait 0.2\nclick /ArmoryCanvas/purchasePanel/Frame/buyYesButton\n"
                "wait 0.2\nclick /ArmoryCanvas/purchasePanel/Frame/isOkButton\n"
                "wait 0.2\nclick /ArmoryCanvas/upgradeButton\n"
                "wait 0.2\nclick /ArmoryCanvas/upgradePanel/Frame/magzineRow/magzineUpgradeButton\n"
                "wait 0.2\nclick /ArmoryCanvas/upgradePanel/Frame/upgradeBackButton\n"
                "wait 0.2\nclick /ArmoryCanvas/selectButton\n"
                "wait 0.2\nclick /ArmoryCanvas/upgradeInfoPanel/Frame/continueAnywayButton\n"
                "wait 2\nquit\n");
  const BinaryRun run = Run("--headless --scene 3 --level 7 --frames 900 --report json --script '" +
                            (scratch.path() / "armory.txt").string() + "'");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err.find("[error]"), std::string::npos) << run.err;
  const nlohmann::json report = nlohmann::json::parse(run.out);
  EXPECT_EQ(report["scene"], 4);
  // The rifle costs 250 cash and 1 diamond (the first visit's), and gives a diamond back;
  // its first magazine level costs 10.
  EXPECT_EQ(report["cash"], 1000 - 250 - 10);
  EXPECT_EQ(report["diamonds"], 1);
  // The mission holds the rifle, its magazine one round larger.
  EXPECT_EQ(report["selectedGun"], 1);
  EXPECT_EQ(report["gun"], "Rampart Rifle");
  EXPECT_EQ(report["gunMagazine"], ShippedRifleMagazine() + 1);
  std::unique_ptr<PlayerPrefs> profile = OpenProfile();
  EXPECT_EQ(profile->GetInt("CurrentCash"), 740);
  EXPECT_EQ(profile->GetInt("Rampart Rifle"), 1);
  EXPECT_EQ(profile->GetInt("SelectedVehicle"), 1);
  EXPECT_EQ(profile->GetInt("Rampart RifleMagzine"), 1);
  EXPECT_EQ(profile->GetInt("SpendVirtualCurrency"), 260);
  EXPECT_EQ(profile->GetInt("Rampart RifleSelectedTexturePref"), 0);
}

TEST_F(ArmoryRun, TheBotBuysTheRecommendationWhenTheCashAllowsAndContinues) {
  StoreBeforeTheRun({{"CurrentCash", 1000}});
  const BinaryRun run = Run("--headless --scene 3 --level 7 --frames 1200 --autoplay idle --report json");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const nlohmann::json report = nlohmann::json::parse(run.out);
  EXPECT_EQ(report["scene"], 4);
  std::unique_ptr<PlayerPrefs> profile = OpenProfile();
  EXPECT_EQ(profile->GetInt("Rampart Rifle"), 1);
  EXPECT_EQ(profile->GetInt("SelectedVehicle"), 1);
  // Mission 7 asks the rifle for scope 2, range 3, stability 2, magazine 3, damage 2.
  EXPECT_EQ(profile->GetInt("Rampart RifleScope"), 2);
  EXPECT_EQ(profile->GetInt("Rampart RifleRange"), 3);
  EXPECT_EQ(profile->GetInt("Rampart RifleStability"), 2);
  EXPECT_EQ(profile->GetInt("Rampart RifleMagzine"), 3);
  EXPECT_EQ(profile->GetInt("Rampart RifleDamage"), 2);
  EXPECT_EQ(profile->GetInt("CurrentCash"), 1000 - 250 - 165);
}

TEST_F(ArmoryRun, TheBotShortOfCashGoesOnWithTheBestGunItOwns) {
  StoreBeforeTheRun({{"CurrentCash", 0}, {"Hornet SMG", 1}});
  const BinaryRun run = Run("--headless --scene 3 --level 9 --frames 900 --autoplay idle --report json");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(nlohmann::json::parse(run.out)["scene"], 4);
  std::unique_ptr<PlayerPrefs> profile = OpenProfile();
  EXPECT_NE(profile->GetInt("Rampart Rifle"), 1);
  EXPECT_EQ(profile->GetInt("SelectedVehicle"), 4);
}

}  // namespace
}  // namespace nf::testing
