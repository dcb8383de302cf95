// The stored display settings: what a fresh profile reads, that a stored choice reads
// back, and that a stored value that does not parse reads as the default with an error
// line naming the key, never a failure of the run.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "state/display_settings.h"
#include "tests/support/test_world.h"

namespace nf {
namespace {

// Gives each test an empty profile in its own scratch folder and a log that captures lines instead
// of echoing them, so tests can check both the value read and what was said about it.
class DisplaySettingsStore : public ::testing::Test {
 protected:
  void SetUp() override {
    log.SetEchoToStderr(false);
    // Capture starts before the profile opens, so lines logged while opening would be seen too.
    log.StartCapture();
    Result<std::unique_ptr<PlayerPrefs>> opened = PlayerPrefs::Open(scratch.path() / "profile.sqlite3", log);
    ASSERT_TRUE(opened) << opened.message();
    prefs = std::move(*opened);
  }
  testing::TempDirectory scratch;
  Log log;
  // Declared last and so destroyed first, while the log and the folder it was opened with still
  // exist.
  std::unique_ptr<PlayerPrefs> prefs;
};

TEST_F(DisplaySettingsStore, AFreshProfileIsA1280By720Window) {
  DisplaySettings settings = LoadDisplaySettings(*prefs, log);
  EXPECT_EQ(settings.mode, DisplayMode::Windowed);
  EXPECT_EQ(settings.size, (WindowSize{1280, 720}));
  // A missing key is the normal state of a new profile, so it must not be logged as an error.
  EXPECT_TRUE(log.Captured().empty());
}

TEST_F(DisplaySettingsStore, AStoredChoiceReadsBackAfterACommit) {
  StoreDisplaySettings(*prefs, {DisplayMode::Fullscreen, {1600, 900}});
  ASSERT_TRUE(prefs->Commit());
  EXPECT_EQ(prefs->GetString(DisplayKeys::Mode), "Fullscreen");
  EXPECT_EQ(prefs->GetString(DisplayKeys::Size), "1600x900");
  // Closes the first store, so the values below can only come from the file.
  prefs.reset();
  Result<std::unique_ptr<PlayerPrefs>> reopened = PlayerPrefs::Open(scratch.path() / "profile.sqlite3", log);
  ASSERT_TRUE(reopened) << reopened.message();
  EXPECT_EQ(LoadDisplaySettings(**reopened, log), (DisplaySettings{DisplayMode::Fullscreen, {1600, 900}}));
}

TEST_F(DisplaySettingsStore, ABadStoredValueReadsAsTheDefaultAndSaysWhichKey) {
  struct Case {
    std::string_view key;
    std::string value;
    std::string logged;
  };
  for (const Case& c : {Case{DisplayKeys::Mode, "Borderless", "profile key \"DisplayMode\": expected \"Windowed\" or"},
                        Case{DisplayKeys::Size, "huge", "profile key \"WindowSize\": expected WIDTHxHEIGHT"},
                        Case{DisplayKeys::Size, "0x0", "got \"0x0\"; using 1280x720"}}) {
    log.ClearCaptured();
    // Both keys get good values that differ from the defaults before one is broken. A bad mode
    // then reads as Windowed with 1600x900 kept, and a bad size reads as 1280x720 with Fullscreen
    // kept.
    StoreDisplaySettings(*prefs, {DisplayMode::Fullscreen, {1600, 900}});
    prefs->SetString(c.key, c.value);
    DisplaySettings settings = LoadDisplaySettings(*prefs, log);
    if (c.key == DisplayKeys::Mode) {
      EXPECT_EQ(settings, (DisplaySettings{DisplayMode::Windowed, {1600, 900}}));
    } else {
      EXPECT_EQ(settings, (DisplaySettings{DisplayMode::Fullscreen, {1280, 720}}));
    }
    EXPECT_TRUE(log.Contains(c.logged)) << c.value;
  }
  prefs->SetInt(DisplayKeys::Mode, 1);
  EXPECT_EQ(LoadDisplaySettings(*prefs, log).mode, DisplayMode::Windowed) << "a key of another type";
}

// Pins both edges of the range: 320 and 16384 are accepted, 319 and 16385 refused. The form is
// strict as well: a lowercase x, whole numbers, and no sign, space or trailing text.
TEST(WindowSizeText, ParsesWidthByHeightWithinTheLimits) {
  EXPECT_EQ(*ParseWindowSize("320x320"), (WindowSize{320, 320}));
  EXPECT_EQ(*ParseWindowSize("16384x9000"), (WindowSize{16384, 9000}));
  for (const char* bad : {"", "x", "800", "800x", "x600", "800x600x1", " 800x600", "800X600", "800x-600", "319x600",
                          "800x16385", "800.5x600", "1e3x600"}) {
    EXPECT_FALSE(ParseWindowSize(bad)) << bad;
  }
  EXPECT_EQ(FormatWindowSize({1920, 1080}), "1920x1080");
}

}  // namespace
}  // namespace nf
