// The whole campaign with the real binary, headless: the autoplay bot starts at the splash,
// accepts the consent, plays the menu, the level selection, the armory and missions 1 to
// 10, taking Next after every clear. Every clear pays its reward and opens the next
// mission; the analytics file holds the menu's entry, one armory entry per mission and a
// start and a clear per mission, in the order they happened. Back in the armory lands in
// the level selection. The bot closes the ads that hold the game, as a player would.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "state/profile_keys.h"
#include "tests/support/binary_run.h"

namespace nf::testing {
namespace {

constexpr int kMissions = 10;
constexpr int kFrameLimit = 400'000;  // far beyond the campaign at 60 frames a second
// Missions 1 and 2 pay 100, missions 3 to 10 pay 150 (match/level_table.cpp).
constexpr int kRewards = 2 * 100 + 8 * 150;

class Campaign : public Program {
 protected:
  std::vector<std::string> AnalyticsEvents() const {
    std::vector<std::string> names;
    std::ifstream in(scratch.path() / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) names.push_back(nlohmann::json::parse(line)["name"]);
    return names;
  }
};

TEST_F(Campaign, TheBotFromTheSplashClearsMissionsOneToTenAndEveryClearPaysAndUnlocks) {
  BinaryRun run = Nightfort("--headless --autoplay --report json --frames " + std::to_string(kFrameLimit) + " " +
                            profileOption());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  nlohmann::json report = nlohmann::json::parse(run.out);
  EXPECT_EQ(report["missionsCleared"], kMissions) << report;
  EXPECT_EQ(report["level"], kMissions);
  EXPECT_EQ(report["outcome"], "cleared");
  EXPECT_EQ(report["unlockedLevels"], kMissions);
  EXPECT_LT(report["frames"].get<int>(), kFrameLimit) << "the run ended when mission 10 was cleared";

  Log log;
  Result<std::unique_ptr<PlayerPrefs>> stored = PlayerPrefs::Open(profilePath(), log);
  ASSERT_TRUE(stored) << stored.message();
  const PlayerPrefs& prefs = **stored;
  EXPECT_EQ(prefs.GetInt(ProfileKeys::UnlockedLevels), kMissions);
  EXPECT_EQ(prefs.GetInt(ProfileKeys::POLICY), 1) << "the bot accepted the consent";
  // The bot watches no free-cash video: what it holds and what it spent are the rewards.
  EXPECT_EQ(prefs.GetInt(ProfileKeys::CurrentCash) + prefs.GetInt(ProfileKeys::SpendVirtualCurrency), kRewards);

  // The menu once (from the splash), then per mission the armory, its start and its clear;
  // a restart would add a start.
  const int restarts = report["restarts"].get<int>();
  std::vector<std::string> expected{"Current_Scene_MainMenu"};
  std::vector<std::string> events = AnalyticsEvents();
  for (int mission = 1; mission <= kMissions; ++mission) {
    const std::string start = "Start_Level_" + std::to_string(mission);
    expected.push_back("Current_Scene_GunSelection");
    const auto starts = std::count(events.begin(), events.end(), start);
    for (long i = 0; i < starts; ++i) expected.push_back(start);
    expected.push_back("Level_" + std::to_string(mission) + "_Complete");
  }
  EXPECT_EQ(events, expected);
  EXPECT_EQ(static_cast<int>(events.size()), 1 + 3 * kMissions + restarts);
}

TEST_F(Campaign, TheBotClosesTheAdsThatHoldTheGameWhenNoViewerClosesThem) {
  // Beside a script no ad closes itself, as in a window: the ad after the first clear holds
  // the game until the bot, watching as a player would, closes it.
  scratch.Write("idle.txt", "wait 100000\n");
  BinaryRun run = Nightfort("--headless --autoplay --report json --frames 12000 --script '" +
                            (scratch.path() / "idle.txt").string() + "' " + profileOption());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_GE(nlohmann::json::parse(run.out)["missionsCleared"].get<int>(), 2) << run.out;
}

TEST_F(Campaign, BackInTheArmoryLandsInTheLevelSelection) {
  // Back shows a video ad, which holds the game, the change of scene included, until the
  // script closes it once it has played out (5 s).
  scratch.Write("back.txt", "wait 1\nclick backButton\nwait 5.5\nclick ad-close\nwait 0.5\nquit\n");
  BinaryRun run = Nightfort("--headless --scene 3 --level 2 --frames 600 --report json --script '" +
                            (scratch.path() / "back.txt").string() + "' " + profileOption());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(nlohmann::json::parse(run.out)["scene"], 2);
  EXPECT_EQ(AnalyticsEvents(), (std::vector<std::string>{"Current_Scene_GunSelection"})) << "the selection logs nothing";
}

}  // namespace
}  // namespace nf::testing
