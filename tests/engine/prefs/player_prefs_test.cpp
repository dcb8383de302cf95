/*
 * Checks the values themselves: what the getters return, what counts as a change, and what a
 * commit puts in the file. Tests look past the store's memory either by reopening the profile or
 * by reading the rows through RawDatabase, which sees only what was committed. Two tests provoke
 * trouble, one with a cap on file sizes that makes a commit fail, the other with a child process
 * that kills itself right after a commit.
 */
#include "engine/prefs/player_prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cstdint>
#include <limits>
#include <string>

#include "tests/engine/prefs/prefs_fixture.h"

namespace nf::test {
namespace {

using PlayerPrefsValues = PrefsTest;

TEST_F(PlayerPrefsValues, EveryTypeRoundTripsThroughTheFile) {
  const int ints[] = {0, 1, -1, 1000000, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
  // Bit patterns, so that -0.0 and the denormals are compared exactly.
  const uint32_t floats[] = {
      0x00000000u,  // 0
      0x80000000u,  // -0
      0x3f800000u,  // 1
      0x3dcccccdu,  // 0.1, not exact in binary
      0x00000001u,  // smallest denormal
      0x807fffffu,  // largest negative denormal
      0x00800000u,  // FLT_MIN
      0x7f7fffffu,  // FLT_MAX
      0xff7fffffu,  // -FLT_MAX
      0x7f800000u,  // +infinity
      0xff800000u,  // -infinity
  };
  // The explicit length of 10 keeps the NUL and what follows it. The literal before "de" is split
  // because d and e are hex digits and would be read as part of the escape. The last string would
  // end a quoted literal if it were pasted into SQL text.
  const std::string strings[] = {"", "hello", std::string("nul\0inside", 10), "\xc3\xbcnic\xc3\xb8" "de",
                                 "'); DROP TABLE prefs; --"};
  {
    std::unique_ptr<PlayerPrefs> prefs = OpenProfile();
    ASSERT_NE(prefs, nullptr);
    for (int i : ints) prefs->SetInt("int " + std::to_string(i), i);
    // Keyed by the bits and not the number, so 0.0 ("float 0") and -0.0 ("float 2147483648") get
    // separate keys.
    for (uint32_t bits : floats) prefs->SetFloat("float " + std::to_string(bits), std::bit_cast<float>(bits));
    // The key contains the string too, so NUL bytes, quotes and non-ASCII text are tried in keys
    // as well as in values.
    for (const std::string& s : strings) prefs->SetString("string '" + s + "\"", s);
    ASSERT_TRUE(prefs->Commit().ok());
  }
  std::unique_ptr<PlayerPrefs> reopened = OpenProfile();
  ASSERT_NE(reopened, nullptr);
  // The defaults here and below are not among the values written, so a lost key cannot pass for a
  // correct one.
  for (int i : ints) EXPECT_EQ(reopened->GetInt("int " + std::to_string(i), 7), i);
  for (uint32_t bits : floats) {
    // Compared as bits, since 0.0f == -0.0f would hide a lost sign.
    EXPECT_EQ(std::bit_cast<uint32_t>(reopened->GetFloat("float " + std::to_string(bits), 7.0f)), bits)
        << std::hex << bits;
  }
  for (const std::string& s : strings) EXPECT_EQ(reopened->GetString("string '" + s + "\"", "default"), s);
  EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(PlayerPrefsValues, AbsentKeysAndKeysOfAnotherTypeReadTheDefault) {
  std::unique_ptr<PlayerPrefs> prefs = OpenProfile();
  ASSERT_NE(prefs, nullptr);
  prefs->SetInt("an int", 5);
  prefs->SetFloat("a float", 0.5f);
  prefs->SetString("a string", "text");
  ASSERT_TRUE(prefs->Commit().ok());
  prefs.reset();  // one store per profile at a time
  prefs = OpenProfile();
  ASSERT_NE(prefs, nullptr);

  EXPECT_EQ(prefs->GetInt("absent"), 0);
  EXPECT_EQ(prefs->GetInt("absent", 4), 4);
  // No conversion between types: the stored 5 is not returned as 5.0, the caller gets its default.
  EXPECT_EQ(prefs->GetFloat("an int", 2.5f), 2.5f);
  EXPECT_EQ(prefs->GetString("an int", "none"), "none");
  EXPECT_EQ(prefs->GetInt("a float", -3), -3);
  EXPECT_EQ(prefs->GetString("a float"), "");
  EXPECT_EQ(prefs->GetInt("a string", 9), 9);
  EXPECT_EQ(prefs->GetFloat("a string", 1.5f), 1.5f);
  // HasKey ignores the type, so a key can exist and still read as the default.
  EXPECT_TRUE(prefs->HasKey("a string"));
  EXPECT_FALSE(prefs->HasKey("absent"));
}

TEST_F(PlayerPrefsValues, WritingAnotherTypeReplacesTheKeysType) {
  std::unique_ptr<PlayerPrefs> prefs = OpenProfile();
  ASSERT_NE(prefs, nullptr);
  prefs->SetInt("key", 5);
  ASSERT_TRUE(prefs->Commit().ok());
  prefs->SetString("key", "five");
  ASSERT_TRUE(prefs->Commit().ok());

  EXPECT_EQ(RawDatabase(path_).Rows(), std::set<std::string>{"key|string|five"});
  // The earlier 5 is gone from memory too, not just from the file.
  EXPECT_EQ(prefs->GetInt("key", -1), -1);
}

TEST_F(PlayerPrefsValues, ADeletedKeyIsGoneFromTheFileAfterTheCommit) {
  std::unique_ptr<PlayerPrefs> prefs = OpenProfile();
  ASSERT_NE(prefs, nullptr);
  prefs->SetInt("kept", 1);
  prefs->SetInt("deleted", 2);
  ASSERT_TRUE(prefs->Commit().ok());

  prefs->DeleteKey("deleted");
  EXPECT_FALSE(prefs->HasKey("deleted"));
  EXPECT_EQ(prefs->GetInt("deleted", 8), 8);
  // The deletion shows in the getters at once, but the file keeps both rows until the commit.
  EXPECT_EQ(RawDatabase(path_).Rows().size(), 2u);
  ASSERT_TRUE(prefs->Commit().ok());

  EXPECT_EQ(RawDatabase(path_).Rows(), std::set<std::string>{"kept|int|1"});
}

TEST_F(PlayerPrefsValues, OnlyRealChangesAreLeftToCommit) {
  std::unique_ptr<PlayerPrefs> prefs = OpenProfile();
  ASSERT_NE(prefs, nullptr);
  EXPECT_FALSE(prefs->HasPendingChanges());
  prefs->SetInt("cash", 10);
  prefs->SetFloat("volume", 0.0f);
  EXPECT_TRUE(prefs->HasPendingChanges());
  ASSERT_TRUE(prefs->Commit().ok());
  EXPECT_FALSE(prefs->HasPendingChanges());

  // Writing the value a key already has, or deleting a key that does not exist, leaves nothing to
  // commit.
  prefs->SetInt("cash", 10);
  prefs->DeleteKey("never written");
  EXPECT_FALSE(prefs->HasPendingChanges());
  // 0.0f and -0.0f compare equal, so a check with == would miss this change.
  prefs->SetFloat("volume", -0.0f);
  EXPECT_TRUE(prefs->HasPendingChanges());
  ASSERT_TRUE(prefs->Commit().ok());
  // A commit with nothing pending succeeds.
  EXPECT_TRUE(prefs->Commit().ok());
}

TEST_F(PlayerPrefsValues, NaNIsRefusedAndTheKeyKeepsItsValue) {
  std::unique_ptr<PlayerPrefs> prefs = OpenProfile();
  ASSERT_NE(prefs, nullptr);
  prefs->SetFloat("Volume", 0.75f);
  ASSERT_TRUE(prefs->Commit().ok());

  // SQLite stores NaN as NULL, which a NOT NULL column rejects, so the value is refused when it is
  // set and never becomes a pending change that would fail the commit.
  prefs->SetFloat("Volume", std::numeric_limits<float>::quiet_NaN());

  EXPECT_EQ(prefs->GetFloat("Volume", 1.0f), 0.75f);
  EXPECT_FALSE(prefs->HasPendingChanges());
  ASSERT_EQ(ErrorLines().size(), 1u);
  EXPECT_NE(ErrorLines()[0].find("Volume"), std::string::npos);
}

TEST_F(PlayerPrefsValues, AFramesWritesReachTheFileTogether) {
  std::unique_ptr<PlayerPrefs> prefs = OpenProfile();
  ASSERT_NE(prefs, nullptr);
  // Opened before the writes, so the same connection sees the file before and after the commit.
  RawDatabase outside(path_);

  prefs->SetInt("CurrentCash", 400);
  prefs->SetInt("AK47", 1);
  prefs->SetInt("SpendVirtualCurrency", 600);
  EXPECT_TRUE(outside.Rows().empty());
  ASSERT_TRUE(prefs->Commit().ok());

  EXPECT_EQ(outside.Rows(),
            (std::set<std::string>{"CurrentCash|int|400", "AK47|int|1", "SpendVirtualCurrency|int|600"}));
}

// Caps the size any file of this process may grow to, as a full disk would, until destroyed.
class FileSizeLimit {
 public:
  // Only the soft limit is lowered, so the destructor may raise it again. The signal is ignored
  // before the cap applies, because its default action would kill the test on the first write that
  // is too large.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    savedHandler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  }
  ~FileSizeLimit() {
    // The limit goes back first, so that no write can meet the cap once the old signal handler is
    // in place.
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, savedHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  sighandler_t savedHandler_ = SIG_DFL;
};

TEST_F(PlayerPrefsValues, AFailedCommitWritesNothingAndKeepsEveryChangeForTheNextOne) {
  std::unique_ptr<PlayerPrefs> prefs = OpenProfile();
  ASSERT_NE(prefs, nullptr);
  prefs->SetInt("CurrentCash", 100);
  ASSERT_TRUE(prefs->Commit().ok());
  RawDatabase outside(path_);

  prefs->SetInt("CurrentCash", 50);
  prefs->SetInt("M4A1", 1);
  // 1,048,576 bytes, against the 16,384 that the cap below leaves free.
  prefs->SetString("receipt", std::string(1 << 20, 'x'));  // larger than the room left
  // Declared outside the scope so that the result outlives the cap, which must be lifted before
  // the second commit.
  Status failed = Status::Ok();
  {
    auto size = [](const fs::path& file) {
      std::error_code ec;
      const uintmax_t bytes = fs::file_size(file, ec);
      // The log may not exist, and a missing file counts as empty.
      return ec ? uintmax_t{0} : bytes;
    };
    // The cap is an absolute size that applies to each file, so it is built on the larger of the
    // two: if that one has 40,960 bytes, files may grow to 57,344.
    FileSizeLimit fullDisk(std::max(size(path_), size(path_.string() + "-wal")) + 16 * 1024);
    failed = prefs->Commit();
  }

  EXPECT_FALSE(failed.ok());
  // The two small changes would have fitted, but they must not be saved without the large one.
  EXPECT_EQ(outside.Rows(), std::set<std::string>{"CurrentCash|int|100"});
  EXPECT_TRUE(prefs->HasPendingChanges());
  EXPECT_EQ(prefs->GetInt("CurrentCash"), 50);
  ASSERT_EQ(ErrorLines().size(), 1u);
  EXPECT_NE(ErrorLines()[0].find(path_.string()), std::string::npos) << ErrorLines()[0];

  // Nothing is set again, so all three rows come from the changes kept after the failure.
  ASSERT_TRUE(prefs->Commit().ok());
  EXPECT_FALSE(prefs->HasPendingChanges());
  EXPECT_EQ(outside.Rows().size(), 3u);
  EXPECT_TRUE(outside.Rows().contains("CurrentCash|int|50"));
  EXPECT_TRUE(outside.Rows().contains("M4A1|int|1"));
  EXPECT_TRUE(log_.Contains("written again"));
}

TEST_F(PlayerPrefsValues, ACommittedValueSurvivesAProcessKilledRightAfter) {
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    Log log;
    log.SetEchoToStderr(false);
    Result<std::unique_ptr<PlayerPrefs>> prefs = PlayerPrefs::Open(path_, log);
    // The exit codes tell the parent which step went wrong: 2 for the open, 3 for the commit, 4 if
    // the process outlived its own kill.
    if (!prefs) _exit(2);
    (*prefs)->SetInt("CurrentCash", 1234);
    (*prefs)->SetFloat("Volume", 0.25f);
    if (!(*prefs)->Commit()) _exit(3);
    (*prefs)->SetInt("Diamond", 9);
    // SIGKILL cannot be caught and runs no destructors, so Diamond, set after the commit, has no
    // way into the file.
    raise(SIGKILL);
    _exit(4);
  }
  int status = 0;
  // The child must be gone before the profile is opened here, since one profile admits one store
  // at a time.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
  ASSERT_EQ(WTERMSIG(status), SIGKILL);

  std::unique_ptr<PlayerPrefs> prefs = OpenProfile();
  ASSERT_NE(prefs, nullptr);
  EXPECT_EQ(prefs->GetInt("CurrentCash"), 1234);
  EXPECT_EQ(prefs->GetFloat("Volume", 1.0f), 0.25f);
  EXPECT_FALSE(prefs->HasKey("Diamond"));
  EXPECT_TRUE(ErrorLines().empty());
}

}  // namespace
}  // namespace nf::test
