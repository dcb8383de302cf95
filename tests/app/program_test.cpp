// The binary, run as a user or CI would: headless, the report, the exit codes of bad
// options and bad data, and the stored profile's location; in a window (where there is a
// display), the window's size options.
#include <gtest/gtest.h>

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/prefs/player_prefs.h"
#include "engine/render/texture.h"
#include "tests/support/binary_run.h"

namespace nf::testing {
namespace {

TEST_F(Program, AHeadlessRunPrintsOneJsonReportAtExit) {
  BinaryRun run = Nightfort("--headless --frames 120 --report json " + profileOption());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // parse() throws on anything before or after the one JSON value, so a stray log line on standard
  // output would fail the test.
  nlohmann::json report = nlohmann::json::parse(run.out);
  EXPECT_EQ(report["scene"], 0);
  EXPECT_EQ(report["frames"], 120);
  EXPECT_EQ(report["timeScale"], 1.0);
  // Shows that the options from profileOption() put the run's database in the scratch folder.
  EXPECT_TRUE(std::filesystem::exists(scratch.path() / "profile.sqlite3"));
}

// The report must give back both numbers from the command line, after only three frames.
TEST_F(Program, SceneAndLevelOptionsChooseWhereTheRunStarts) {
  BinaryRun run = Nightfort("--headless --frames 3 --scene 4 --level 2 --report json " + profileOption());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  nlohmann::json report = nlohmann::json::parse(run.out);
  EXPECT_EQ(report["scene"], 4);
  EXPECT_EQ(report["level"], 2);
}

TEST_F(Program, BadOptionsPrintTheProblemAndTheUsageWithExitCode2) {
  // The list mixes values that do not parse, an unknown option, a contradiction and a scene number
  // that is a proper integer but still refused. Each must end in the same way.
  for (const char* arguments : {"--frames x", "--scene 99 --headless", "--what", "--ads sometimes", "--size 0x0",
                                "--size abc", "--fullscreen --windowed"}) {
    BinaryRun run = Nightfort(std::string(arguments) + " " + profileOption());
    EXPECT_EQ(run.exitCode, 2) << arguments;
    EXPECT_NE(run.err.find("Usage: nightfort"), std::string::npos) << arguments;
    // The usage goes to the error stream here, so a caller that reads the report from standard
    // output gets nothing.
    EXPECT_TRUE(run.out.empty());
  }
}

TEST_F(Program, AScriptPlaysItsActionsAndABadLineEndsTheRunWithExitCode4) {
  // The frame limit of 600 is far beyond the script's half second, so an early end can only come
  // from its quit line.
  scratch.Write("quit.txt", "wait 0.5\nquit\n");
  BinaryRun quits = Nightfort("--headless --frames 600 --report json --script '" + (scratch.path() / "quit.txt").string() +
                              "' " + profileOption());
  ASSERT_EQ(quits.exitCode, 0) << quits.err;
  // At the default step of 1/60 s, half a second is 30 frames; the bound of 40 leaves room for
  // start-up and the quit itself.
  EXPECT_LT(nlohmann::json::parse(quits.out)["frames"].get<int>(), 40) << "quit ended the run after half a second";

  // The unknown action stands on the second line, so the message has to count lines from 1 and
  // name only the first word. Ten frames last about 0.17 s, longer than the wait before it.
  scratch.Write("bad.txt", "wait 0.1\nfly away\n");
  BinaryRun bad = Nightfort("--headless --frames 10 --script '" + (scratch.path() / "bad.txt").string() + "' " + profileOption());
  EXPECT_EQ(bad.exitCode, 4);
  EXPECT_NE(bad.err.find("bad.txt:2: unknown action \"fly\""), std::string::npos) << bad.err;
}

TEST_F(Program, TheWindowOptionsAreStoredForLaterRuns) {
  BinaryRun first = Nightfort("--headless --frames 1 --fullscreen --size 1600x900 " + profileOption());
  ASSERT_EQ(first.exitCode, 0) << first.err;
  // Shares the first run's profile but changes only the mode, so the two settings must be stored
  // independently of each other.
  BinaryRun second = Nightfort("--headless --frames 1 --windowed " + profileOption());
  ASSERT_EQ(second.exitCode, 0) << second.err;
  Log log;
  // Reads the database directly, after both processes have ended, rather than trusting what a
  // third run would show.
  Result<std::unique_ptr<PlayerPrefs>> prefs = PlayerPrefs::Open(profilePath(), log);
  ASSERT_TRUE(prefs) << prefs.message();
  EXPECT_EQ((*prefs)->GetString("DisplayMode"), "Windowed");
  EXPECT_EQ((*prefs)->GetString("WindowSize"), "1600x900") << "a later run without --size keeps the stored size";
}

// The three runs share one profile and depend on their order: the first stores 900x700, the second
// gives no size and must find it, and the third asks for more than the screen has.
TEST_F(Program, AWindowOpensAtTheStoredSizeAndOneLargerThanTheScreenShrinksToFit) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display (run under xvfb-run)";
  // The GL driver keeps its start-up allocations to the end of the process.
  auto windowed = [&](const std::string& arguments, const char* shot) {
    // Goes through env to switch off leak detection for this process alone. There is no
    // --headless, so a real window opens, and its size is read from the screenshot.
    return RunBinary("env", "ASAN_OPTIONS=detect_leaks=0 '" NIGHTFORT_BINARY "' --scene 4 --level 1 --frames 20 --screenshot '" +
                                (scratch.path() / shot).string() + "' " + arguments + " " + profileOption(),
                     scratch);
  };
  // An image that cannot be loaded counts as 0x0, which fails the size checks instead of stopping
  // at a missing texture.
  auto shotSize = [&](const char* shot) {
    Result<Texture> image = LoadPng(scratch.path() / shot);
    return image ? glm::ivec2(image->width(), image->height()) : glm::ivec2(0);
  };
  BinaryRun sized = windowed("--size 900x700", "sized.png");
  ASSERT_EQ(sized.exitCode, 0) << sized.err;
  EXPECT_EQ(shotSize("sized.png"), glm::ivec2(900, 700));

  BinaryRun again = windowed("", "again.png");
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(shotSize("again.png"), glm::ivec2(900, 700)) << "the stored size";

  // The largest size the option accepts. Being square, it makes the shape easy to check: the two
  // sides must stay equal after shrinking.
  BinaryRun huge = windowed("--size 16384x16384", "huge.png");
  ASSERT_EQ(huge.exitCode, 0) << huge.err;
  glm::ivec2 fitted = shotSize("huge.png");
  // Has to be checked as well, because the 0x0 of a missing screenshot would pass both comparisons
  // below.
  EXPECT_GT(fitted.x, 0);
  EXPECT_EQ(fitted.x, fitted.y) << "the same shape, as large as the screen allows";
  EXPECT_LT(fitted.x, 16384);
}

TEST_F(Program, HelpPrintsTheUsage) {
  // Asked for, the usage is a result: it goes to standard output with exit code 0, unlike the
  // usage after a bad option.
  BinaryRun run = Nightfort("--help");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find("--report json"), std::string::npos);
}

TEST_F(Program, ABrokenSceneFileEndsTheRunWithExitCode3AndNamesTheFile) {
  // The binary looks for its data next to itself first: give a copy a broken scene.
  std::filesystem::copy_file(NIGHTFORT_BINARY, scratch.path() / "nightfort");
  // The build list and the config are valid, so the scene is the only thing that can fail; a
  // config without applicationIdentifier would also end with exit code 3.
  scratch.Write("assets/build.json", R"({"scenes": ["scenes/broken.json"]})");
  scratch.Write("assets/config.json", R"({"applicationIdentifier": "test.app"})");
  scratch.Write("assets/scenes/broken.json", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
  // Starts the copy, not NIGHTFORT_BINARY, so that the assets folder written beside it is the one
  // found.
  BinaryRun run = RunBinary((scratch.path() / "nightfort").string(), "--headless --frames 5 " + profileOption(), scratch);
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_NE(run.err.find("scenes/broken.json: /A: unknown component type \"Nope\""), std::string::npos) << run.err;
}

TEST_F(Program, AConfigWithoutTheIdentifierOrAnUncreatableProfileFolderEndWithExitCode3) {
  // Well-formed JSON that only lacks the required key, so the failure is about the content and not
  // the syntax.
  scratch.Write("config.json", R"({"storeHost": "x"})");
  BinaryRun badConfig = Nightfort("--headless --frames 1 --config '" + (scratch.path() / "config.json").string() + "' " +
                            profileOption());
  EXPECT_EQ(badConfig.exitCode, 3);
  EXPECT_NE(badConfig.err.find("applicationIdentifier"), std::string::npos) << badConfig.err;

  // A regular file stands where the profile's folder would have to be, so the folder cannot be
  // created.
  scratch.Write("file", "not a folder");
  // Spells out --profile and --analytics in place of profileOption(), because the profile path is
  // what this run gets wrong.
  BinaryRun badProfile = Nightfort("--headless --frames 1 --profile '" + (scratch.path() / "file/profile.sqlite3").string() +
                                   "' --analytics '" + (scratch.path() / "analytics.jsonl").string() + "'");
  EXPECT_EQ(badProfile.exitCode, 3);
  EXPECT_FALSE(badProfile.err.empty());
}

TEST_F(Program, AScriptClicksAButtonByItsNameAndEndsWithExitCode4WhenNoneOrTwoCarryIt) {
  // A copy of the binary with a scene of its own: "Go" once active (once more under an
  // inactive panel), "Twin" twice active.
  std::filesystem::copy_file(NIGHTFORT_BINARY, scratch.path() / "nightfort");
  scratch.Write("assets/build.json", R"({"scenes": ["scenes/buttons.json"]})");
  scratch.Write("assets/config.json", R"({"applicationIdentifier": "test.app"})");
  // The components of one button, with X standing for its horizontal position. at() replaces the
  // first capital X it finds, so no other may come before it.
  const char* button = R"({"type": "RectTransform", "anchoredPosition": [X, 0], "sizeDelta": [100, 40]}, {"type": "Image"}, {"type": "Button"})";
  auto at = [button](int x) {
    std::string text = button;
    text.replace(text.find('X'), 1, std::to_string(x));
    return text;
  };
  // The active buttons are 100 wide and centred at -300, 0 and 300, so they do not overlap and a
  // click on one cannot land on another. The "Go" under Hidden shares a place with a "Twin", but
  // its panel is inactive, so it must neither take the click nor count as a second "Go".
  scratch.Write("assets/scenes/buttons.json", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Menu", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
       "children": [{"name": "Go", "components": [)" + at(-300) + R"(]}, {"name": "Twin", "components": [)" + at(0) + R"(]}]},
      {"name": "Side", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
       "children": [{"name": "Twin", "components": [)" + at(300) + R"(]}]},
      {"name": "Hidden", "active": false, "components": [{"type": "RectTransform"}],
       "children": [{"name": "Go", "components": [)" + at(0) + R"(]}]}]}]})");
  // A null error means that only the exit code is compared.
  struct Case {
    const char* script;
    int exitCode;
    const char* error;
  };
  const Case cases[] = {
      {"click Go\nclick /Canvas/Menu/Twin\nquit\n", 0, nullptr},
      {"click Go\nclick Twin\nquit\n", 4,
       "s.txt:2: 2 active clickable objects are named \"Twin\": /Canvas/Menu/Twin, /Canvas/Side/Twin"},
      {"wait 0.1\nclick Nobody\nquit\n", 4, "s.txt:2: no active clickable object named \"Nobody\""},
  };
  for (const Case& c : cases) {
    // Overwrites the same file for each case, so the messages can all name s.txt.
    scratch.Write("s.txt", c.script);
    BinaryRun run = RunBinary((scratch.path() / "nightfort").string(),
                              "--headless --frames 60 --script '" + (scratch.path() / "s.txt").string() + "' " + profileOption(),
                              scratch);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.script << run.err;
    if (c.error) {
      EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    }
  }
}

TEST_F(Program, TheDefaultProfileLivesUnderXdgDataHome) {
  std::string home = (scratch.path() / "data").string();
  // Leaves out profileOption() so that the default location is used, and points XDG_DATA_HOME into
  // the scratch folder to keep the run away from the user's own profile.
  BinaryRun isolated = RunBinary("/usr/bin/env", "XDG_DATA_HOME='" + home + "' '" + std::string(NIGHTFORT_BINARY) +
                                               "' --headless --frames 2",
                           scratch);
  EXPECT_EQ(isolated.exitCode, 0) << isolated.err;
  // The test never creates the data folder, so the run must have made the whole path.
  EXPECT_TRUE(std::filesystem::exists(scratch.path() / "data/nightfort/profile.sqlite3"));
}

}  // namespace
}  // namespace nf::testing
