// The analytics events' names, and the file sink: one JSON line per event, written off
// the frame, flushed at quit, and read back past a line torn by a crash.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>

#include "services/analytics/analytics_events.h"
#include "services/analytics/analytics_file_reader.h"
#include "services/analytics/file_analytics_sink.h"
#include "tests/support/test_world.h"

namespace nf::testing {
namespace {

// Names keep the order of the file, so comparing the whole list checks order, losses and
// duplicates at once.
std::vector<std::string> NamesIn(const AnalyticsFile& file) {
  std::vector<std::string> names;
  for (const AnalyticsRecord& record : file.records) names.push_back(record.name);
  return names;
}

// "2024-05-01T12:00:00.123Z": digits where the pattern has 'd', the rest as written.
bool IsIsoTime(const std::string& text) {
  // The pattern is 24 characters long. Any other length is turned down first, which keeps text[i]
  // and pattern[i] in range together.
  const std::string pattern = "dddd-dd-ddTdd:dd:dd.dddZ";
  if (text.size() != pattern.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    // std::isdigit is undefined for negative values, which a plain char can hold, hence the cast.
    bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
    if (pattern[i] == 'd' ? !digit : text[i] != pattern[i]) return false;
  }
  return true;
}

std::string ReadText(const std::filesystem::path& path) {
  // Binary mode keeps line ends as they are on disk. A file that can't be opened reads as an empty
  // string, which then fails the caller's checks.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(AnalyticsEvents, MissionNumbersAreWrittenInDecimal) {
  // One and two digits, including numbers that end in zero, so a padded or shortened number would
  // show.
  const std::tuple<int32_t, const char*, const char*> cases[] = {
      {1, "Start_Level_1", "Level_1_Complete"},
      {7, "Start_Level_7", "Level_7_Complete"},
      {10, "Start_Level_10", "Level_10_Complete"},
      {30, "Start_Level_30", "Level_30_Complete"},
  };
  for (const auto& [level, start, complete] : cases) {
    EXPECT_EQ(StartLevelEventName(level), start);
    EXPECT_EQ(LevelCompleteEventName(level), complete);
  }
  EXPECT_EQ(kMainMenuSceneEvent, "Current_Scene_MainMenu");
  EXPECT_EQ(kGunSelectionSceneEvent, "Current_Scene_GunSelection");
}

TEST(AnalyticsEvents, WithoutASinkAnEventGoesNowhere) {
  TestWorld test;
  // This world was given no sink, so the call has to do nothing at all: no crash and no log line
  // either.
  LogAnalyticsEvent(test.world(), kMainMenuSceneEvent);
  EXPECT_TRUE(test.log().Captured().empty());
}

TEST(FileAnalyticsSink, TwoRestartsAndAClearGiveThreeStartsAndOneCompleteInTheFile) {
  TempDirectory folder;
  // The "data" folder does not exist yet, so Open has to make it before the file can be created.
  const std::filesystem::path path = folder.path() / "data" / "analytics.jsonl";
  {
    TestWorld test;
    Result<std::unique_ptr<FileAnalyticsSink>> sink = FileAnalyticsSink::Open(path, "5e55", test.log());
    ASSERT_TRUE(sink.ok()) << sink.message();
    // The world takes the sink over here. Nothing below calls Flush, so the events reach the file
    // only because the world ends at the closing brace, before the file is read.
    test.world().AddSystem(std::move(*sink));
    LogAnalyticsEvent(test.world(), kGunSelectionSceneEvent);
    // A first start and two restarts of the same mission. Equal events must not be merged.
    for (int start = 0; start < 3; ++start) LogAnalyticsEvent(test.world(), StartLevelEventName(7));
    LogAnalyticsEvent(test.world(), LevelCompleteEventName(7));
  }  // the world ends: the sink writes what is left
  Result<AnalyticsFile> file = ReadAnalyticsFile(path);
  ASSERT_TRUE(file.ok()) << file.message();
  EXPECT_EQ(NamesIn(*file), (std::vector<std::string>{"Current_Scene_GunSelection", "Start_Level_7", "Start_Level_7",
                                                      "Start_Level_7", "Level_7_Complete"}));
  EXPECT_EQ(file->skippedLines, 0);
  for (const AnalyticsRecord& record : file->records) {
    EXPECT_EQ(record.session, "5e55");
    EXPECT_TRUE(IsIsoTime(record.time)) << record.time;
  }
}

TEST(FileAnalyticsSink, EachEventIsOneJsonLine) {
  TempDirectory folder;
  const std::filesystem::path path = folder.path() / "analytics.jsonl";
  // Declared before the sink, so the log is destroyed after it and is still there while the sink
  // finishes.
  Log log;
  Result<std::unique_ptr<FileAnalyticsSink>> sink = FileAnalyticsSink::Open(path, "abc", log);
  ASSERT_TRUE(sink.ok());
  (*sink)->LogEvent("Current_Scene_MainMenu");
  (*sink)->Flush();
  std::string text = ReadText(path);
  // Head and tail fix the order of the keys, the lack of spaces and the single newline at the end.
  // Only the time between them varies from run to run.
  const std::string head = R"({"name":"Current_Scene_MainMenu","session":"abc","time":")";
  const std::string tail = "\"}\n";
  ASSERT_TRUE(text.starts_with(head) && text.ends_with(tail)) << text;
  // What is left after cutting head and tail must be exactly the 24 characters of a time, so a
  // second event in the file would fail here.
  EXPECT_TRUE(IsIsoTime(text.substr(head.size(), text.size() - head.size() - tail.size()))) << text;
}

TEST(FileAnalyticsSink, ATornLastLineIsSkippedAndTheNextRunStartsOnALineOfItsOwn) {
  TempDirectory folder;
  const std::filesystem::path path = folder.path() / "analytics.jsonl";
  // The first line is whole; the second stops inside its name, with no closing quote, brace or
  // newline.
  folder.Write("analytics.jsonl",
               "{\"name\":\"Start_Level_3\",\"session\":\"old\",\"time\":\"2024-01-01T00:00:00.000Z\"}\n"
               "{\"name\":\"Level_3_Compl");
  Result<AnalyticsFile> before = ReadAnalyticsFile(path);
  ASSERT_TRUE(before.ok());
  EXPECT_EQ(NamesIn(*before), std::vector<std::string>{"Start_Level_3"});
  EXPECT_EQ(before->skippedLines, 1);

  Log log;
  {
    // Opening must keep what the file already holds. The sink is destroyed at the end of this
    // block, which writes the event without a Flush.
    Result<std::unique_ptr<FileAnalyticsSink>> sink = FileAnalyticsSink::Open(path, "new", log);
    ASSERT_TRUE(sink.ok());
    (*sink)->LogEvent("Current_Scene_MainMenu");
  }
  Result<AnalyticsFile> after = ReadAnalyticsFile(path);
  ASSERT_TRUE(after.ok());
  // Had the new event been added straight after the torn text, both would form one bad line and
  // the event would be lost. The count of skipped lines therefore stays at 1.
  EXPECT_EQ(NamesIn(*after), (std::vector<std::string>{"Start_Level_3", "Current_Scene_MainMenu"}));
  EXPECT_EQ(after->skippedLines, 1);
}

TEST(FileAnalyticsSink, EventsLoggedWhileTheWorkerWritesAreAllWrittenOnce) {
  TempDirectory folder;
  const std::filesystem::path path = folder.path() / "analytics.jsonl";
  Log log;
  Result<std::unique_ptr<FileAnalyticsSink>> sink = FileAnalyticsSink::Open(path, "s", log);
  ASSERT_TRUE(sink.ok());
  constexpr int kEvents = 500;
  // Each name carries its own number, so a lost, doubled or swapped event is visible in the
  // comparison below.
  for (int i = 0; i < kEvents; ++i) (*sink)->LogEvent(StartLevelEventName(i));
  (*sink)->Flush();
  // The sink is still open here, so the read depends on Flush not returning before all events are
  // in the file.
  Result<AnalyticsFile> file = ReadAnalyticsFile(path);
  ASSERT_TRUE(file.ok());
  // The loop below indexes up to kEvents - 1, so a wrong count has to stop the test here.
  ASSERT_EQ(file->records.size(), static_cast<size_t>(kEvents));
  for (int i = 0; i < kEvents; ++i) EXPECT_EQ(file->records[static_cast<size_t>(i)].name, StartLevelEventName(i));
}

TEST(FileAnalyticsSink, AFileThatCannotBeMadeIsAnErrorNamingThePath) {
  TempDirectory folder;
  // A plain file stands where the parent folder would have to be, so making the folder fails
  // whatever the user's rights are.
  folder.Write("occupied", "a file, not a folder");
  const std::filesystem::path path = folder.path() / "occupied" / "analytics.jsonl";
  Log log;
  Result<std::unique_ptr<FileAnalyticsSink>> sink = FileAnalyticsSink::Open(path, "s", log);
  ASSERT_FALSE(sink.ok());
  EXPECT_NE(sink.message().find(path.string()), std::string::npos) << sink.message();
  // A missing file is an error, not an empty list of records.
  EXPECT_FALSE(ReadAnalyticsFile(folder.path() / "missing.jsonl").ok());
}

TEST(FileAnalyticsSink, TheDefaultFileIsInTheUserDataDir) {
  const char* previous = std::getenv("XDG_DATA_HOME");
  // Copied at once, because setenv may invalidate the pointer that getenv returned.
  std::string saved = previous ? previous : "";
  setenv("XDG_DATA_HOME", "/tmp/nightfort-xdg", 1);
  // An EXPECT rather than an ASSERT: a failure must not leave the test before the variable is
  // restored for the tests that follow.
  EXPECT_EQ(FileAnalyticsSink::DefaultPath(), std::filesystem::path("/tmp/nightfort-xdg/nightfort/analytics.jsonl"));
  // The pointer, not the saved text, tells an unset variable from one set to an empty string.
  if (previous) {
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
}

TEST(FileAnalyticsSink, SessionIdsAre32HexDigitsAndDifferPerRun) {
  std::string first = FileAnalyticsSink::NewSessionId();
  EXPECT_EQ(first.size(), 32u);
  EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos) << first;
  EXPECT_NE(FileAnalyticsSink::NewSessionId(), first);
}

}  // namespace
}  // namespace nf::testing
