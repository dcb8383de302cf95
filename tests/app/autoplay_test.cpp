// Whole missions played headless by the autoplay bot through the player's own input:
// the fighting bot clears mission 1 and the reward is in the stored profile; the idle
// bot lets mission 2 run out, which ends failed and frozen. --quit-on-outcome ends each
// run as soon as the outcome panel shows. A script may play beside the bot.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "framework/input_bindings.h"
#include "state/profile_keys.h"
#include "tests/support/binary_run.h"

namespace nf::testing {
namespace {

constexpr int kFrameLimit = 40'000;  // far beyond any mission's countdown at 60 frames a second

class Autoplay : public Program {
 protected:
  // Plays `mission` headless with the bot in `mode` until its outcome; the run's report.
  nlohmann::json PlayToOutcome(int mission, const std::string& mode) {
    BinaryRun run = Nightfort("--headless --scene 4 --level " + std::to_string(mission) + " --autoplay " + mode +
                              " --quit-on-outcome --report json --frames " + std::to_string(kFrameLimit) + " " +
                              profileOption());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return nlohmann::json::parse(run.out, nullptr, false);
  }
};

TEST_F(Autoplay, TheFightingBotClearsMissionOneAndTheRewardIsStored) {
  nlohmann::json report = PlayToOutcome(1, "fight");
  EXPECT_EQ(report["outcome"], "cleared") << report;
  EXPECT_EQ(report["kills"], report["killTarget"]);
  EXPECT_GT(report["killTarget"].get<int>(), 0);
  EXPECT_LT(report["frames"].get<int>(), kFrameLimit) << "the run ended on the outcome";
  EXPECT_GT(report["timeLeft"].get<double>(), 0);
  EXPECT_GT(report["playerHealth"].get<double>(), 0);
  EXPECT_EQ(report["cash"], 100) << "mission 1 pays 100";
  EXPECT_EQ(report["unlockedLevels"], 1);

  Log log;
  Result<std::unique_ptr<PlayerPrefs>> stored = PlayerPrefs::Open(profilePath(), log);
  ASSERT_TRUE(stored) << stored.message();
  EXPECT_EQ((*stored)->GetInt(ProfileKeys::CurrentCash), 100);
  EXPECT_EQ((*stored)->GetInt(ProfileKeys::UnlockedLevels), 1);
}

TEST_F(Autoplay, TheIdleBotsMissionFailsAndEndsFrozen) {
  nlohmann::json report = PlayToOutcome(2, "idle");
  EXPECT_EQ(report["outcome"], "failed") << report;
  EXPECT_EQ(report["kills"], 0);
  EXPECT_EQ(report["timeScale"], 0.0);
  EXPECT_EQ(report["cash"], 0);
  EXPECT_EQ(report["unlockedLevels"], 0);
  EXPECT_LT(report["frames"].get<int>(), kFrameLimit);
}

TEST_F(Autoplay, TheBotPlaysWithThePlayersReboundKeys) {
  {
    Log log;
    Result<std::unique_ptr<PlayerPrefs>> stored = PlayerPrefs::Open(profilePath(), log);
    ASSERT_TRUE(stored) << stored.message();
    InputBindings keys;
    for (auto [action, key] : {std::pair{InputAction::MoveForward, "Up"}, {InputAction::MoveBack, "Down"},
                               {InputAction::MoveLeft, "Left"}, {InputAction::MoveRight, "Right"},
                               {InputAction::Fire, "Left Ctrl"}, {InputAction::Aim, "Left Shift"},
                               {InputAction::Reload, "T"}}) {
      ASSERT_TRUE(keys.Bind(action, key));
    }
    (*stored)->SetString(InputBindings::kKey, keys.ToText());
    ASSERT_TRUE((*stored)->Commit());
  }
  nlohmann::json report = PlayToOutcome(1, "fight");
  EXPECT_EQ(report["outcome"], "cleared") << "walking and firing took the rebound keys: " << report;
  EXPECT_EQ(report["kills"], report["killTarget"]);
}

TEST_F(Autoplay, AScriptPlaysBesideTheBotAndItsPressesComeFirstEachFrame) {
  // The objective panel shows from the first frame's start step, and in the second
  // frame both the bot and the script press its OK: had the bot pressed first, the panel
  // would be gone and the script's click would end the run with exit 4. The controls'
  // Pause shows only once the bot has skipped the intro.
  scratch.Write("s.txt", "wait 0.01\nclick OK\nwait 1\nclick Pause\nquit\n");
  BinaryRun run = Nightfort("--headless --scene 4 --level 1 --autoplay --frames 600 --report json --script '" +
                            (scratch.path() / "s.txt").string() + "' " + profileOption());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err.find("[error]"), std::string::npos) << run.err;
  EXPECT_LT(nlohmann::json::parse(run.out)["frames"].get<int>(), 600) << "the script's quit ended the run";
}

}  // namespace
}  // namespace nf::testing
