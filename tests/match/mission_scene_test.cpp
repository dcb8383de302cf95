// The shipped mission scene, run headless through the binary: every mission's level
// loads cleanly, the mission waits frozen on its objective, and the objective panel's OK
// button, found by its path, starts the intro.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "tests/support/binary_run.h"

namespace nf::testing {
namespace {

// Every run keeps its stored files in the scratch folder.
class MissionScene : public Program {
 protected:
  BinaryRun Nightfort(const std::string& arguments) const { return Program::Nightfort(arguments + " " + profileOption()); }
};

TEST_F(MissionScene, MissionOneWaitsFrozenOnItsObjectiveUntilOk) {
  const BinaryRun run = Nightfort("--headless --scene 4 --level 1 --frames 300 --report json");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err.find("[error]"), std::string::npos) << run.err;
  const nlohmann::json report = nlohmann::json::parse(run.out);
  EXPECT_EQ(report["scene"], 4);
  EXPECT_EQ(report["level"], 1);
  EXPECT_EQ(report["frames"], 300);
  EXPECT_EQ(report["timeScale"], 0.0);
}

TEST_F(MissionScene, ClickingTheObjectivePanelsOkStartsTheMission) {
  scratch.Write("ok.txt", "wait 0.5\nclick /UiCanvas/objectivePanel/OK\nwait 2\nquit\n");
  const BinaryRun run = Nightfort("--headless --scene 4 --level 1 --frames 600 --report json --script '" +
                                  (scratch.path() / "ok.txt").string() + "'");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const nlohmann::json report = nlohmann::json::parse(run.out);
  EXPECT_EQ(report["scene"], 4);
  EXPECT_EQ(report["timeScale"], 1.0);
  EXPECT_LT(report["frames"].get<int>(), 600);
}

TEST_F(MissionScene, ThePauseMenusSettingsOpensTheSettingsScreenOverIt) {
  // Brightness up one step through the screen the pause menu opens, then back to the
  // menu: the setting is in the stored profile.
  scratch.Write("settings.txt",
                "wait 0.3\nclick /UiCanvas/objectivePanel/OK\nwait 0.3\nclick /UiCanvas/videoPanel/Skip\nwait 0.3\n"
                "click /UiCanvas/controlsPanel/Pause\nwait 0.2\nclick /UiCanvas/pausePanel/Settings\nwait 0.2\n"
                "click /SettingsScreen/Rows/Row4/More\nclick /SettingsScreen/Rows/Row21/Label\nwait 0.2\n"
                "click /UiCanvas/pausePanel/Resume\nwait 0.2\nquit\n");
  const BinaryRun run = Nightfort("--headless --scene 4 --level 1 --frames 600 --report json --script '" +
                                  (scratch.path() / "settings.txt").string() + "'");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err.find("[error]"), std::string::npos) << run.err;
  EXPECT_EQ(nlohmann::json::parse(run.out)["timeScale"], 1.0) << "resumed after the settings";
  Log log;
  Result<std::unique_ptr<PlayerPrefs>> stored = PlayerPrefs::Open(profilePath(), log);
  ASSERT_TRUE(stored) << stored.message();
  EXPECT_NEAR((*stored)->GetFloat("SettingsBrightness", -1), 1.1f, 1e-5f);
}

TEST_F(MissionScene, EveryMissionsLevelSpawnAndPathLoadWithoutErrors) {
  for (int level = 1; level <= 30; ++level) {
    const BinaryRun run = Nightfort("--headless --scene 4 --level " + std::to_string(level) + " --frames 5 --report json");
    ASSERT_EQ(run.exitCode, 0) << "mission " << level << ": " << run.err;
    EXPECT_EQ(run.err.find("[error]"), std::string::npos) << "mission " << level << ": " << run.err;
    EXPECT_EQ(nlohmann::json::parse(run.out)["level"], level);
  }
}

}  // namespace
}  // namespace nf::testing
