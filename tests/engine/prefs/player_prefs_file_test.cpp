/*
 * Covers the life of a profile file: how it is created, read, refused, moved aside, locked against
 * a second store and written again after trouble. A typical test prepares a file on disk, opens it
 * through the fixture's OpenProfile and reads the outcome back over a separate raw SQLite
 * connection. Table-driven tests empty the fixture's directory for each case, because SetUp runs
 * once per test and not once per case. Tests that need another process fork a child, which reports
 * to the parent through its exit code. The last test computes only the default path, under
 * temporary environment variables.
 */
#include "engine/prefs/player_prefs.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "tests/engine/prefs/prefs_fixture.h"

namespace nf::test {
namespace {

using PlayerPrefsFile = PrefsTest;

// The table as Open creates it, character for character: one test compares this text with what
// SQLite stored, so even a change of spacing matters. The closing semicolon lets further
// statements be appended.
constexpr const char* kSchema =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, "
    "type TEXT NOT NULL CHECK(type IN ('int','float','string')), value NOT NULL);";

TEST_F(PlayerPrefsFile, OpeningCreatesTheDirectoriesAndTheTable) {
  // Neither "data" nor "nightfort" exists yet, so Open has to create two levels of directories.
  path_ = dir_ / "data" / "nightfort" / "profile.sqlite3";
  std::unique_ptr<PlayerPrefs> prefs = OpenProfile();
  ASSERT_NE(prefs, nullptr);
  EXPECT_EQ(prefs->path(), path_);
  EXPECT_TRUE(fs::is_regular_file(path_));
  // SQLite stores the CREATE statement without its closing semicolon, so the last character is cut
  // off before the comparison.
  EXPECT_EQ(RawDatabase(path_).TableSql(), std::string(kSchema).substr(0, std::string(kSchema).size() - 1));
  EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(PlayerPrefsFile, AnEmptyFileGetsTheTable) {
  // SQLite takes a file of zero bytes for an empty database, so Open must fill it in place and not
  // move it aside.
  WriteBytes(path_, "");
  std::unique_ptr<PlayerPrefs> prefs = OpenProfile();
  ASSERT_NE(prefs, nullptr);
  prefs->SetInt("CurrentCash", 3);
  ASSERT_TRUE(prefs->Commit().ok());

  EXPECT_EQ(RawDatabase(path_).Rows(), std::set<std::string>{"CurrentCash|int|3"});
  EXPECT_TRUE(MovedAside().empty());
  EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(PlayerPrefsFile, AProfileWrittenByAnotherToolIsRead) {
  {
    // The inner scope closes the tool's connection before the store opens the file.
    RawDatabase tool(path_);
    tool.Exec(kSchema);
    tool.Exec("INSERT INTO prefs VALUES('CurrentCash', 'int', 250), ('Volume', 'float', 0.5), "
              "('name', 'string', 'Ada')");
  }
  std::unique_ptr<PlayerPrefs> prefs = OpenProfile();
  ASSERT_NE(prefs, nullptr);
  EXPECT_EQ(prefs->GetInt("CurrentCash"), 250);
  // 0.5 is exact in binary, so the stored double becomes the same float and plain equality holds.
  EXPECT_EQ(prefs->GetFloat("Volume", 1.0f), 0.5f);
  EXPECT_EQ(prefs->GetString("name"), "Ada");
  EXPECT_TRUE(MovedAside().empty());
}

// A profile of which Open must keep nothing but a moved-aside copy.
struct ForeignFile {
  const char* what;
  // Writes the foreign file at the given path; the test calls it on an empty directory.
  std::function<void(const fs::path&)> make;
};

// The temporary connection closes at the end of the statement, so the file is complete when this
// returns.
void WithSql(const fs::path& path, const std::string& sql) { RawDatabase(path).Exec(sql); }

const ForeignFile kForeignFiles[] = {
    {"garbage bytes",
     [](const fs::path& path) {
       std::string bytes;
       // A fixed sequence (11, 48, 85, ...), the same in every run and unlike the header that
       // starts an SQLite file.
       for (int i = 0; i < 3000; ++i) bytes += static_cast<char>((i * 37 + 11) % 256);
       WriteBytes(path, bytes);
     }},
    {"a database without a prefs table",
     [](const fs::path& path) {
       // A sound SQLite database, so the missing prefs table is the one thing that makes it
       // foreign.
       WithSql(path, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);");
     }},
    {"a prefs table of another shape",
     [](const fs::path& path) {
       // The name and the key match, but there is no type column.
       WithSql(path, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER); "
                     "INSERT INTO prefs VALUES('CurrentCash', 5);");
     }},
    {"a profile cut short",
     [](const fs::path& path) {
       // 500 strings of 200 characters take about 100,000 bytes. Cutting the file to 12,288 keeps
       // the SQLite header at its start but loses most of the rows.
       WithSql(path, std::string(kSchema) +
                         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
                         "INSERT INTO prefs SELECT 'key' || i, 'string', printf('%.200c', 'x') FROM n;");
       fs::resize_file(path, 3 * 4096);
     }},
};

// A profile with one row that does not fit its type, beside rows that do.
struct BadRow {
  const char* what;
  // Given per case because the CHECK in kSchema would reject the row of an unknown type before the
  // store ever saw it.
  const char* schema;
  const char* row;  // the values of the one bad row
  const char* key;
};

// The value column has no declared type, so SQLite keeps text in an int row as it is. 4294967296
// is 2^32, which a plain cast to 32 bits would turn into 0, and 1e300 lies far above the largest
// float, about 3.4e38.
const BadRow kBadRows[] = {
    {"an int row holding text", kSchema, "('CurrentCash', 'int', 'lots')", "CurrentCash"},
    {"an int row beyond 32 bits", kSchema, "('CurrentCash', 'int', 4294967296)", "CurrentCash"},
    {"a float row beyond 32 bits", kSchema, "('Volume', 'float', 1e300)", "Volume"},
    {"a float row holding text", kSchema, "('Volume', 'float', 'loud')", "Volume"},
    {"a row of an unknown type",
     "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL);",
     "('CurrentCash', 'double', 5.0)", "CurrentCash"},
};

// One bad key must not reset a player's progress: it reads as its default with one error
// line, every other key is kept, and the next write of the key repairs the row.
TEST_F(PlayerPrefsFile, ARowOfAForeignTypeReadsAsItsDefaultAndTheRestIsKept) {
  for (const BadRow& bad : kBadRows) {
    SCOPED_TRACE(bad.what);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    log_.ClearCaptured();
    // The bad row goes in first, ahead of the three good ones, so giving up at the first bad row
    // would show as lost keys.
    WithSql(path_, std::string(bad.schema) + "INSERT INTO prefs VALUES" + bad.row +
                       ", ('UnlockedLevels', 'int', 7), ('Diamond', 'int', 3), ('Name', 'string', 'Ada');");
    {
      std::unique_ptr<PlayerPrefs> prefs = OpenProfile();
      ASSERT_NE(prefs, nullptr);
      EXPECT_TRUE(MovedAside().empty());
      EXPECT_EQ(prefs->GetInt("UnlockedLevels"), 7);
      EXPECT_EQ(prefs->GetInt("Diamond"), 3);
      EXPECT_EQ(prefs->GetString("Name"), "Ada");
      // The bad key counts as absent, so both getters below return their defaults whatever type
      // the row claims.
      EXPECT_FALSE(prefs->HasKey(bad.key));
      EXPECT_EQ(prefs->GetInt(bad.key, 11), 11);
      EXPECT_EQ(prefs->GetFloat(bad.key, 1.0f), 1.0f);
      const std::vector<std::string> errors = ErrorLines();
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors[0].find(path_.string()), std::string::npos) << errors[0];
      EXPECT_NE(errors[0].find(std::string("'") + bad.key + "'"), std::string::npos) << errors[0];
      // An int is written even where the row claimed another type, so "Volume" changes from float
      // to int and the repair replaces type and value together.
      prefs->SetInt(bad.key, 5);
      ASSERT_TRUE(prefs->Commit().ok());
    }
    // A new store has to read the file, so this shows the repair was saved and not just cached.
    // The log is not cleared in between: the one error line counted below is still that of the
    // first open.
    std::unique_ptr<PlayerPrefs> reopened = OpenProfile();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetInt(bad.key), 5);
    EXPECT_EQ(reopened->GetInt("UnlockedLevels"), 7);
    EXPECT_EQ(ErrorLines().size(), 1u) << "the repaired row reads without a line";
  }
}

TEST_F(PlayerPrefsFile, AForeignFileIsMovedAsideWithItsBytesAndTheStoreStartsEmpty) {
  for (const ForeignFile& foreign : kForeignFiles) {
    SCOPED_TRACE(foreign.what);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    log_.ClearCaptured();
    foreign.make(path_);
    // Read before Open runs, as the reference for the bytes of the moved copy.
    const std::string original = ReadBytes(path_);

    std::unique_ptr<PlayerPrefs> prefs = OpenProfile();
    ASSERT_NE(prefs, nullptr);

    const std::vector<fs::path> moved = MovedAside();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(ReadBytes(moved[0]), original);
    const std::vector<std::string> errors = ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    // The space matters: the moved file's name starts with the profile's path and a dot, so
    // searching for the bare path would also match the new name.
    EXPECT_NE(errors[0].find(path_.string() + " "), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(moved[0].string()), std::string::npos) << errors[0];
    // One foreign file does hold a CurrentCash row, so this also shows that nothing is carried
    // over from it.
    EXPECT_FALSE(prefs->HasKey("CurrentCash"));
    prefs->SetInt("CurrentCash", 7);
    ASSERT_TRUE(prefs->Commit().ok());
    EXPECT_EQ(RawDatabase(path_).Rows(), std::set<std::string>{"CurrentCash|int|7"});
  }
}

TEST_F(PlayerPrefsFile, AForeignFileTakesItsWriteAheadLogAlong) {
  const fs::path source = dir_ / "source.sqlite3";
  {
    RawDatabase tool(source);
    tool.Exec("PRAGMA journal_mode=WAL; CREATE TABLE scores(points INTEGER); INSERT INTO scores VALUES(1);");
    // Copied while the tool holds it open, so the log still has the table's pages.
    fs::copy_file(source, path_);
    // SQLite finds a log by the database's name plus "-wal", so the copy must follow the new name.
    fs::copy_file(source.string() + "-wal", path_.string() + "-wal");
  }
  const std::string originalLog = ReadBytes(path_.string() + "-wal");
  ASSERT_FALSE(originalLog.empty());

  std::unique_ptr<PlayerPrefs> prefs = OpenProfile();
  ASSERT_NE(prefs, nullptr);

  const std::vector<fs::path> moved = MovedAside();
  ASSERT_EQ(moved.size(), 1u);
  // Compared before the raw connection below opens the file, because closing the last connection
  // normally folds the log into the database and deletes it.
  EXPECT_EQ(ReadBytes(moved[0].string() + "-wal"), originalLog);
  EXPECT_EQ(ErrorLines().size(), 1u);
  RawDatabase aside(moved[0]);
  // The table exists only in the log, so this fails if the log was left behind or moved under a
  // name that does not match.
  aside.Exec("SELECT points FROM scores");
}

// Two games on one profile would each commit from their own cache and overwrite the other's
// keys; the second is refused while the first runs, and may open it once the first ends.
TEST_F(PlayerPrefsFile, ASecondStoreOnTheSameProfileIsRefusedWhileTheFirstIsOpen) {
  std::unique_ptr<PlayerPrefs> first = OpenProfile();
  ASSERT_NE(first, nullptr);
  // Calls Open directly, because OpenProfile would record the expected refusal as a test failure.
  Result<std::unique_ptr<PlayerPrefs>> second = PlayerPrefs::Open(path_, log_);
  ASSERT_FALSE(second.ok());
  // The holder of the lock is this very process, so the message must carry our own process id.
  EXPECT_NE(second.message().find("the profile " + path_.string() + " is in use by another running game (process " +
                                  std::to_string(getpid()) + ")"),
            std::string::npos)
      << second.message();

  // Another process: the lock is the kernel's, so it holds across processes too.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Log quiet;
    quiet.SetEchoToStderr(false);
    // _exit skips destructors, so the child does not tear down its inherited copy of the first
    // store. It returns 7 when refused and 0 when the profile opened.
    _exit(PlayerPrefs::Open(path_, quiet).ok() ? 0 : 7);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7) << "the other process was refused";

  first.reset();
  EXPECT_NE(OpenProfile(), nullptr);
}

// The commit at quit has no later frame to retry in: it waits for a lock another
// connection holds (up to ten seconds) instead of giving up after a quarter second.
TEST_F(PlayerPrefsFile, TheCommitBeforeQuitWaitsForALockHeldByAnotherConnection) {
  std::unique_ptr<PlayerPrefs> prefs = OpenProfile();
  ASSERT_NE(prefs, nullptr);
  prefs->SetInt("CurrentCash", 100);
  ASSERT_TRUE(prefs->Commit().ok());

  RawDatabase tool(path_);
  // BEGIN IMMEDIATE takes the write lock at once, and the UPDATE matches no row, so the contents
  // stay as they are.
  tool.Exec("BEGIN IMMEDIATE; UPDATE prefs SET value = value WHERE key = 'nothing';");
  prefs->SetInt("CurrentCash", 150);
  EXPECT_FALSE(prefs->Commit().ok()) << "a frame's commit waits only briefly";
  std::thread releaser([&tool] {
    // Longer than a frame's commit waits and well below the limit of the commit at quit, so only
    // the latter can succeed.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    tool.Exec("COMMIT;");
  });
  const Status committed = prefs->CommitBeforeQuit();
  // Joined before the assertion: a failing ASSERT returns from the test, and destroying a thread
  // that is still joinable ends the whole process.
  releaser.join();
  ASSERT_TRUE(committed.ok()) << committed.message();
  EXPECT_EQ(RawDatabase(path_).Rows(), std::set<std::string>{"CurrentCash|int|150"});
}

// A new profile that cannot be written (a full disk at the first launch; here a file-size
// limit of a few kilobytes) is an error at start, not a game played on without a table.
TEST_F(PlayerPrefsFile, ANewProfileThatCannotBeWrittenIsAnErrorAtStart) {
  // No byte at all, less than one default SQLite page of 4096 bytes, and exactly two such pages,
  // so that writing fails at different points.
  for (rlim_t limit : {rlim_t{0}, rlim_t{1024}, rlim_t{8192}}) {
    SCOPED_TRACE(limit);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The default action of SIGXFSZ kills the process. Ignored, it lets the write fail with an
      // error that Open can report.
      signal(SIGXFSZ, SIG_IGN);
      // Lowers the hard limit too, which an ordinary process cannot raise again, so this is done
      // in the child and not in the test process.
      const rlimit fileSize{limit, limit};
      setrlimit(RLIMIT_FSIZE, &fileSize);
      Log quiet;
      quiet.SetEchoToStderr(false);
      Result<std::unique_ptr<PlayerPrefs>> prefs = PlayerPrefs::Open(path_, quiet);
      // 0 means the profile opened, 7 an error that names the profile, 8 an error that does not;
      // the parent accepts only 7.
      _exit(prefs.ok() ? 0 : prefs.message().find("the profile " + path_.string()) != std::string::npos ? 7 : 8);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7) << "status " << status;
  }
}

TEST_F(PlayerPrefsFile, APathThatCannotBeOpenedIsAnError) {
  WriteBytes(dir_ / "plain-file", "not a directory");
  // The first path leads through a regular file, so its directories cannot be created; the second
  // is itself a directory. Both start with dir_, which the message must contain.
  const fs::path cases[] = {dir_ / "plain-file" / "nightfort" / "profile.sqlite3", dir_};
  for (const fs::path& path : cases) {
    SCOPED_TRACE(path.string());
    Result<std::unique_ptr<PlayerPrefs>> prefs = PlayerPrefs::Open(path, log_);
    ASSERT_FALSE(prefs.ok());
    EXPECT_NE(prefs.message().find(dir_.string()), std::string::npos) << prefs.message();
  }
  EXPECT_EQ(ReadBytes(dir_ / "plain-file"), "not a directory");
}

TEST_F(PlayerPrefsFile, AFileRemovedWhileOpenIsWrittenAgainWhole) {
  std::unique_ptr<PlayerPrefs> prefs = OpenProfile();
  ASSERT_NE(prefs, nullptr);
  prefs->SetInt("CurrentCash", 10);
  prefs->SetInt("Diamond", 2);
  ASSERT_TRUE(prefs->Commit().ok());
  prefs->DeleteKey("Diamond");
  ASSERT_TRUE(prefs->Commit().ok());

  // On Linux a removed file lives on without a name while it is held open, so rows written to it
  // could no longer be found by path.
  fs::remove(path_);
  prefs->SetInt("UnlockedLevels", 1);
  ASSERT_TRUE(prefs->Commit().ok());

  // CurrentCash was not changed since the last commit, yet it must be in the new file, and the
  // deleted Diamond must not come back.
  EXPECT_EQ(RawDatabase(path_).Rows(), (std::set<std::string>{"CurrentCash|int|10", "UnlockedLevels|int|1"}));
}

TEST_F(PlayerPrefsFile, AFailingCommitIsLoggedOnceAndRetriedUntilItSucceeds) {
  // A directory of its own, so that the test can put a file in its place without touching dir_.
  path_ = dir_ / "profile-dir" / "profile.sqlite3";
  std::unique_ptr<PlayerPrefs> prefs = OpenProfile();
  ASSERT_NE(prefs, nullptr);
  prefs->SetInt("CurrentCash", 10);
  ASSERT_TRUE(prefs->Commit().ok());

  fs::remove_all(path_.parent_path());
  // While this file is in the way the directory cannot be made again, so each commit fails until
  // it is removed.
  WriteBytes(path_.parent_path(), "a file where the directory was");
  prefs->SetInt("CurrentCash", 20);
  EXPECT_FALSE(prefs->Commit().ok());
  EXPECT_FALSE(prefs->Commit().ok());
  EXPECT_TRUE(prefs->HasPendingChanges());
  // Two commits failed but only the first left a line, which keeps a retry in every frame from
  // flooding the log.
  ASSERT_EQ(ErrorLines().size(), 1u);
  EXPECT_NE(ErrorLines()[0].find(path_.parent_path().string()), std::string::npos) << ErrorLines()[0];

  fs::remove(path_.parent_path());
  // Nothing is set again: the commit recreates the directory and writes the 20 it still had
  // pending.
  ASSERT_TRUE(prefs->Commit().ok());
  EXPECT_FALSE(prefs->HasPendingChanges());
  EXPECT_EQ(RawDatabase(path_).Rows(), std::set<std::string>{"CurrentCash|int|20"});
}

// Sets or clears an environment variable for the scope of a test.
class ScopedEnv {
 public:
  // The old value is copied before Set runs, because setenv may invalidate the pointer that getenv
  // returned.
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) saved_ = old;
    Set(value);
  }
  ~ScopedEnv() { Set(saved_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // No value removes the variable, while an empty string sets it to empty; the cases below need
  // both.
  void Set(const std::optional<std::string>& value) {
    if (value) {
      setenv(name_, value->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  // Not copied, so the name must outlive the object; string literals do.
  const char* name_;
  // Empty if the variable was not set before, in which case the destructor unsets it again.
  std::optional<std::string> saved_;
};

TEST(PlayerPrefsDefaultPath, FollowsXdgDataHomeAndFallsBackToHome) {
  struct Case {
    std::optional<std::string> dataHome;
    std::optional<std::string> home;
    fs::path expected;
  };
  // Only an absolute XDG_DATA_HOME counts. Unset, empty or relative, it gives way to .local/share
  // under HOME.
  const Case cases[] = {
      {"/data/xdg", "/home/ada", "/data/xdg/nightfort/profile.sqlite3"},
      {std::nullopt, "/home/ada", "/home/ada/.local/share/nightfort/profile.sqlite3"},
      {"", "/home/ada", "/home/ada/.local/share/nightfort/profile.sqlite3"},
      {"relative/xdg", "/home/ada", "/home/ada/.local/share/nightfort/profile.sqlite3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dataHome.value_or("(unset)"));
    // Both guards end with each round, so every case starts from the real environment.
    ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(PlayerPrefs::DefaultPath(), c.expected);
  }
}

}  // namespace
}  // namespace nf::test
