// The command line: what each option sets, and the refusals that end a run with the
// usage and exit code 2.
#include <gtest/gtest.h>

#include "app/options.h"

namespace nf {
namespace {

// Parses one long command line in a single call, so the options must also be accepted side by
// side, and then an empty one for the defaults. --windowed is absent because it contradicts
// --fullscreen.
TEST(Options, EveryOptionSetsItsField) {
  Result<Options> parsed = ParseOptions({"--headless", "--frames", "120", "--scene", "4", "--level", "2", "--seed",
                                         "7", "--fixed-dt", "0.02", "--profile", "/tmp/p.db", "--config", "c.json",
                                         "--log", "run.log", "--report", "json", "--data", "/opt/nf", "--fullscreen",
                                         "--size", "1600x900"});
  // The lines below read through parsed, so a refusal has to stop the test here.
  ASSERT_TRUE(parsed) << parsed.message();
  EXPECT_TRUE(parsed->headless);
  EXPECT_EQ(parsed->frames, 120);
  EXPECT_EQ(parsed->scene, 4);
  EXPECT_EQ(parsed->level, 2);
  EXPECT_EQ(parsed->seed, 7u);
  EXPECT_DOUBLE_EQ(parsed->fixedFrameSeconds, 0.02);
  EXPECT_EQ(parsed->profile, std::filesystem::path("/tmp/p.db"));
  EXPECT_EQ(parsed->config, std::filesystem::path("c.json"));
  EXPECT_EQ(parsed->logFile, std::filesystem::path("run.log"));
  EXPECT_TRUE(parsed->reportJson);
  EXPECT_EQ(parsed->data, std::filesystem::path("/opt/nf"));
  EXPECT_EQ(parsed->displayMode, DisplayMode::Fullscreen);
  // The parentheses around the expected value keep the comma inside its braces from splitting the
  // macro's arguments.
  EXPECT_EQ(parsed->windowSize, (WindowSize{1600, 900}));

  Result<Options> defaults = ParseOptions({});
  ASSERT_TRUE(defaults);
  EXPECT_FALSE(defaults->headless);
  // A false value can only mean that no count was given, since --frames 0 is refused.
  EXPECT_FALSE(defaults->frames);
  EXPECT_DOUBLE_EQ(defaults->fixedFrameSeconds, 1.0 / 60.0);
  EXPECT_FALSE(defaults->data);
  EXPECT_FALSE(defaults->displayMode) << "without an option the stored choice holds";
  EXPECT_FALSE(defaults->windowSize);
}

TEST(Options, WindowOptionsMayRepeatAndTheLastSizeHolds) {
  // Giving --windowed twice is no contradiction, and 800x600 gives way to the later size. 16384 is
  // the largest side accepted, so this also holds the upper bound.
  Result<Options> parsed = ParseOptions({"--windowed", "--size", "800x600", "--windowed", "--size", "16384x16384"});
  ASSERT_TRUE(parsed) << parsed.message();
  EXPECT_EQ(parsed->displayMode, DisplayMode::Windowed);
  EXPECT_EQ(parsed->windowSize, (WindowSize{16384, 16384}));
}

TEST(Options, AutoplayTakesAnOptionalModeAndPairsWithQuitOnOutcomeAndAScript) {
  // One command line and the three fields it should leave behind; an empty autoplay or script
  // means the option was not given.
  struct Case {
    std::vector<std::string> arguments;
    std::optional<BotMode> autoplay;
    bool quitOnOutcome;
    std::optional<std::filesystem::path> script;
  };
  // The mode after --autoplay is optional, so the parser has to tell a mode from the next option:
  // in "--autoplay --quit-on-outcome" the second word must still take effect as an option while
  // the mode falls back to Fight. The two script rows give the options in both orders.
  for (const Case& c : {Case{{}, std::nullopt, false, std::nullopt}, Case{{"--autoplay"}, BotMode::Fight, false, std::nullopt},
                        Case{{"--autoplay", "idle", "--quit-on-outcome"}, BotMode::Idle, true, std::nullopt},
                        Case{{"--autoplay", "fight", "--headless"}, BotMode::Fight, false, std::nullopt},
                        Case{{"--autoplay", "--quit-on-outcome"}, BotMode::Fight, true, std::nullopt},
                        Case{{"--autoplay", "--script", "s.txt"}, BotMode::Fight, false, "s.txt"},
                        Case{{"--script", "s.txt", "--autoplay", "idle"}, BotMode::Idle, false, "s.txt"}}) {
    Result<Options> parsed = ParseOptions(c.arguments);
    ASSERT_TRUE(parsed) << parsed.message();
    EXPECT_EQ(parsed->autoplay, c.autoplay);
    EXPECT_EQ(parsed->quitOnOutcome, c.quitOnOutcome);
    EXPECT_EQ(parsed->script, c.script);
  }
}

// A command line that must be refused, with a piece of the message it must produce. Only that
// piece is compared, so the rest of the wording may change.
struct Refusal {
  std::vector<std::string> arguments;
  std::string fragment;
};

class RefusedOptions : public ::testing::TestWithParam<Refusal> {};

// Runs once for each Refusal in the list below; the whole message is printed when the fragment is
// not in it.
TEST_P(RefusedOptions, SayWhatWasWrong) {
  Result<Options> parsed = ParseOptions(GetParam().arguments);
  ASSERT_FALSE(parsed);
  EXPECT_NE(parsed.message().find(GetParam().fragment), std::string::npos) << parsed.message();
}

// Most rows sit just past a limit or break the form in one place. 319 is one below the smallest
// side, "12x" and "1280x720x2" have a valid start with something left over, and
// 99999999999999999999 is more than 64 bits hold. "nan" needs its own row because it compares
// false with any number, so a plain "not above 0" test could miss it. An empty value and a missing
// one get different messages, and the two window modes are refused in either order.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedOptions,
    ::testing::Values(Refusal{{"--frame", "3"}, "unknown option \"--frame\""},
                      Refusal{{"--frames"}, "--frames needs a value"},
                      Refusal{{"--frames", "ten"}, "--frames expects an integer"},
                      Refusal{{"--frames", "0"}, "--frames expects an integer from 1"},
                      Refusal{{"--frames", "12x"}, "got \"12x\""},
                      Refusal{{"--level", "-1"}, "--level expects an integer from 1"},
                      Refusal{{"--seed", "99999999999999999999"}, "--seed expects an integer"},
                      Refusal{{"--fixed-dt", "0"}, "--fixed-dt expects seconds above 0"},
                      Refusal{{"--fixed-dt", "nan"}, "--fixed-dt expects seconds"},
                      Refusal{{"--report", "xml"}, "--report supports only \"json\""},
                      Refusal{{"--profile", ""}, "--profile needs a path"},
                      Refusal{{"--ads", "sometimes"}, "--ads:"},
                      Refusal{{"--autoplay", "sometimes"}, "--autoplay takes \"fight\" (the default) or \"idle\""},
                      Refusal{{"--data", ""}, "--data needs a path"},
                      Refusal{{"--data"}, "--data needs a value"},
                      Refusal{{"--size", "0x0"}, "--size expects WIDTHxHEIGHT with each side from 320 to 16384, got \"0x0\""},
                      Refusal{{"--size", "abc"}, "--size expects WIDTHxHEIGHT"},
                      Refusal{{"--size", "1280"}, "got \"1280\""},
                      Refusal{{"--size", "1280x"}, "got \"1280x\""},
                      Refusal{{"--size", "x720"}, "got \"x720\""},
                      Refusal{{"--size", "1280x720x2"}, "got \"1280x720x2\""},
                      Refusal{{"--size", "-1280x720"}, "got \"-1280x720\""},
                      Refusal{{"--size", "319x720"}, "--size expects"},
                      Refusal{{"--size", "99999999999x720"}, "--size expects"},
                      Refusal{{"--size"}, "--size needs a value"},
                      Refusal{{"--fullscreen", "--windowed"}, "--fullscreen and --windowed contradict each other"},
                      Refusal{{"--windowed", "--fullscreen"}, "choose one"}));

}  // namespace
}  // namespace nf
