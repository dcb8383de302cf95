// The profile's writer thread: hand-offs reach the disk without the frame waiting, whole
// and in order, whether the writer was looking for them or asleep, Commit waits for them, a failed one is retried at the next hand-off, and a
// process killed mid-write leaves every hand-off on disk whole or not at all.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/prefs/player_prefs.h"
#include "tests/engine/prefs/prefs_fixture.h"

namespace nf::test {
namespace {

using PlayerPrefsWriter = PrefsTest;
using namespace std::chrono_literals;

// The rows of the file once they equal `expected`, or as they stand after five seconds.
std::set<std::string> RowsOnceEqual(const fs::path& path, const std::set<std::string>& expected) {
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  std::set<std::string> rows = RawDatabase(path).Rows();
  while (rows != expected && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(5ms);
    rows = RawDatabase(path).Rows();
  }
  return rows;
}

TEST_F(PlayerPrefsWriter, HandedChangesReachTheDiskAndChangesNeverHandedAreDropped) {
  {
    std::unique_ptr<PlayerPrefs> prefs = OpenProfile();
    ASSERT_NE(prefs, nullptr);
    prefs->SetInt("CurrentCash", 300);
    prefs->SetString("Skin", "Night");
    prefs->CommitInBackground();
    prefs->SetInt("Diamond", 4);
  }
  EXPECT_EQ(RawDatabase(path_).Rows(), (std::set<std::string>{"CurrentCash|int|300", "Skin|string|Night"}));
  EXPECT_TRUE(ErrorLines().empty());
}

// The writer looks for hand-offs on its own while they keep coming and sleeps once they
// stop for a second; a hand-off must reach the disk in both cases without a Commit.
TEST_F(PlayerPrefsWriter, AHandOffReachesTheDiskWhileTheWriterPollsAndAfterItFellAsleep) {
  std::unique_ptr<PlayerPrefs> prefs = OpenProfile();
  ASSERT_NE(prefs, nullptr);
  prefs->SetInt("CurrentCash", 1);
  prefs->CommitInBackground();
  EXPECT_EQ(RowsOnceEqual(path_, {"CurrentCash|int|1"}), std::set<std::string>{"CurrentCash|int|1"});
  prefs->SetInt("CurrentCash", 2);
  prefs->CommitInBackground();
  EXPECT_EQ(RowsOnceEqual(path_, {"CurrentCash|int|2"}), std::set<std::string>{"CurrentCash|int|2"});

  std::this_thread::sleep_for(1500ms);
  prefs->SetInt("CurrentCash", 3);
  prefs->CommitInBackground();
  EXPECT_EQ(RowsOnceEqual(path_, {"CurrentCash|int|3"}), std::set<std::string>{"CurrentCash|int|3"});
}

TEST_F(PlayerPrefsWriter, CommitWaitsForEveryHandOffAndTheLastValueWins) {
  std::unique_ptr<PlayerPrefs> prefs = OpenProfile();
  ASSERT_NE(prefs, nullptr);
  prefs->SetInt("Gone", 1);
  prefs->CommitInBackground();
  for (int frame = 1; frame <= 200; ++frame) {
    prefs->SetInt("CurrentCash", frame);
    if (frame == 100) prefs->DeleteKey("Gone");
    prefs->CommitInBackground();
  }
  ASSERT_TRUE(prefs->Commit().ok());
  EXPECT_FALSE(prefs->HasPendingChanges());
  EXPECT_EQ(RawDatabase(path_).Rows(), std::set<std::string>{"CurrentCash|int|200"});
}

TEST_F(PlayerPrefsWriter, AFailedCommitIsRetriedAtTheNextHandOff) {
  path_ = dir_ / "profile-dir" / "profile.sqlite3";
  std::unique_ptr<PlayerPrefs> prefs = OpenProfile();
  ASSERT_NE(prefs, nullptr);
  prefs->SetInt("CurrentCash", 10);
  ASSERT_TRUE(prefs->Commit().ok());
  fs::remove_all(path_.parent_path());
  WriteBytes(path_.parent_path(), "a file where the directory was");
  prefs->SetInt("CurrentCash", 20);
  EXPECT_FALSE(prefs->Commit().ok());

  fs::remove(path_.parent_path());
  prefs->CommitInBackground();
  prefs.reset();
  EXPECT_EQ(RawDatabase(path_).Rows(), std::set<std::string>{"CurrentCash|int|20"});
  EXPECT_EQ(ErrorLines().size(), 1u);
  EXPECT_TRUE(log_.Contains("written again"));
}

// Every hand-off is a purchase: the cash goes down, the gun is owned and the total spent
// goes up. A process killed while the writer works must leave a prefix of the purchases.
TEST_F(PlayerPrefsWriter, AProcessKilledMidWriteLeavesEveryHandOffWholeOrAbsent) {
  constexpr int kStartCash = 100000;
  constexpr int kPrice = 10;
  constexpr int kPurchases = 400;
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    Log log;
    log.SetEchoToStderr(false);
    Result<std::unique_ptr<PlayerPrefs>> opened = PlayerPrefs::Open(path_, log);
    if (!opened) _exit(2);
    PlayerPrefs& prefs = **opened;
    prefs.SetInt("CurrentCash", kStartCash);
    if (!prefs.Commit()) _exit(3);
    for (int i = 1; i <= kPurchases; ++i) {
      prefs.SetInt("CurrentCash", kStartCash - kPrice * i);
      prefs.SetInt("Gun" + std::to_string(i), 1);
      prefs.SetInt("Spent", kPrice * i);
      prefs.CommitInBackground();
    }
    raise(SIGKILL);
    _exit(4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);

  std::unique_ptr<PlayerPrefs> prefs = OpenProfile();
  ASSERT_NE(prefs, nullptr);
  const int bought = prefs->GetInt("Spent") / kPrice;
  EXPECT_EQ(prefs->GetInt("CurrentCash"), kStartCash - kPrice * bought);
  for (int i = 1; i <= kPurchases; ++i) {
    EXPECT_EQ(prefs->HasKey("Gun" + std::to_string(i)), i <= bought) << "gun " << i << " of " << bought;
  }
  EXPECT_TRUE(ErrorLines().empty());
}

}  // namespace
}  // namespace nf::test
