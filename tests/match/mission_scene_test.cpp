// The shipped mission scene, run headless through the binary: every mission's level
// loads cleanly, the mission waits frozen on its objective, and the objective panel's OK
// button, found by its path, starts the intro.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include "tests/support/test_world.h"

namespace nf::testing {
namespace {

struct BinaryRun {
  int exitCode;
  std::string out;
  std::string err;
};

class MissionScene : public ::testing::Test {
 protected:
  // Runs the game with `arguments` (already quoted for the shell), its stored files in
  // the scratch folder, capturing both streams.
  BinaryRun Nightfort(const std::string& arguments) const {
    const std::string errFile = (scratch.path() / "stderr.txt").string();
    const std::string command = std::string("'") + NIGHTFORT_BINARY + "' " + arguments + " --profile '" +
                                (scratch.path() / "profile.sqlite3").string() + "' --analytics '" +
                                (scratch.path() / "analytics.jsonl").string() + "' 2>'" + errFile + "'";
    BinaryRun run{-1, "", ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) run.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (FILE* err = fopen(errFile.c_str(), "r")) {
      while (size_t n = fread(buffer.data(), 1, buffer.size(), err)) run.err.append(buffer.data(), n);
      fclose(err);
    }
    return run;
  }

  TempDirectory scratch;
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
