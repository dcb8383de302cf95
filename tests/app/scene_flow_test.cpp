// The changes of scene a player makes, with the real binary headless: Exit from a
// mission's pause menu lands in the main menu and logs the menu's entry; a script closes
// a shown ad with its control, and a press the ad covers or a control it does not show
// ends the run.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/binary_run.h"

namespace nf::testing {
namespace {

class SceneFlow : public Program {
 protected:
  // The run's analytics event names, in order.
  std::vector<std::string> AnalyticsEvents() const {
    std::vector<std::string> names;
    std::ifstream in(scratch.path() / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) names.push_back(nlohmann::json::parse(line)["name"]);
    return names;
  }
  BinaryRun RunScript(const std::string& name, const std::string& script, const std::string& arguments) {
    scratch.Write(name, script);
    return Nightfort("--headless --report json --script '" + (scratch.path() / name).string() + "' " + arguments + " " +
                     profileOption());
  }
};

TEST_F(SceneFlow, ExitInAMissionLandsInTheMainMenu) {
  BinaryRun run = RunScript("exit.txt",
                            "wait 0.5\nclick /UiCanvas/objectivePanel/OK\nwait 0.3\nclick /UiCanvas/videoPanel/Skip\n"
                            "wait 0.5\nclick /UiCanvas/controlsPanel/Pause\nwait 0.3\nclick /UiCanvas/pausePanel/Exit\n"
                            "wait 0.5\nquit\n",
                            "--scene 4 --level 2 --frames 600");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  nlohmann::json report = nlohmann::json::parse(run.out);
  EXPECT_EQ(report["scene"], 1);
  EXPECT_EQ(report["timeScale"], 1.0) << "the pause does not outlive the mission";
  EXPECT_EQ(AnalyticsEvents(), (std::vector<std::string>{"Start_Level_2", "Current_Scene_MainMenu"}));
}

TEST_F(SceneFlow, AScriptClosesAShownAdWithItsControlAndABadPressEndsTheRun) {
  // Back from the level selection shows a video ad, which holds the game (the change to
  // the menu included) until it is closed; once it has played out (5 s) its close control
  // shows.
  BinaryRun closed = RunScript("close.txt", "wait 1\nclick /UiCanvas/backButton\nwait 5.5\nclick ad-close\nwait 0.2\n"
                                            "click /UiCanvas/policyPanel/Box/acceptButton\nquit\n",
                               "--scene 2 --frames 900");
  EXPECT_EQ(closed.exitCode, 0) << closed.err;
  EXPECT_EQ(nlohmann::json::parse(closed.out)["scene"], 1);

  BinaryRun early = RunScript("early.txt", "wait 1\nclick /UiCanvas/backButton\nwait 1\nclick ad-close\n",
                              "--scene 2 --frames 900");
  EXPECT_EQ(early.exitCode, 4);
  EXPECT_NE(early.err.find("early.txt:4: the ad's close control does not show yet"), std::string::npos) << early.err;

  BinaryRun covered = RunScript("covered.txt", "wait 1\nclick /UiCanvas/backButton\nwait 1\nclick /UiCanvas/backButton\n",
                                "--scene 2 --frames 900");
  EXPECT_EQ(covered.exitCode, 4) << "the ad lies over the screen's buttons";
  EXPECT_NE(covered.err.find("covered by a full-screen overlay"), std::string::npos) << covered.err;

  BinaryRun skip = RunScript("skip.txt", "wait 1\nclick /UiCanvas/backButton\nwait 1\nclick ad-skip\n",
                             "--scene 2 --frames 900");
  EXPECT_EQ(skip.exitCode, 4);
  EXPECT_NE(skip.err.find("skip.txt:4: the ad shows no skip control"), std::string::npos) << skip.err;
}

}  // namespace
}  // namespace nf::testing
