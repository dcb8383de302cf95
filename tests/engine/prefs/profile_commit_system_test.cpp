// ProfileCommitSystem: a frame's end and a scene change hand the profile's changes to its
// writer, and the platform's after-commit hook (the browser copies the profile to
// IndexedDB) runs only after a hand-off that had something to write.
#include "engine/prefs/profile_commit_system.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "tests/engine/prefs/prefs_fixture.h"

namespace nf::test {
namespace {

class ProfileCommitSystemTest : public PrefsTest {};

TEST_F(ProfileCommitSystemTest, TheHookRunsAfterEachHandOffThatHadSomethingToWrite) {
  std::unique_ptr<PlayerPrefs> prefs = OpenProfile();
  ASSERT_NE(prefs, nullptr);
  World world(log_, WorldSettings{});
  int stored = 0;
  ProfileCommitSystem system(*prefs, [&] { ++stored; });
  system.EndFrame(world);
  EXPECT_EQ(stored, 0);  // nothing to write
  prefs->SetInt("Cash", 150);
  system.EndFrame(world);
  EXPECT_EQ(stored, 1);
  ASSERT_TRUE(prefs->Commit());  // waits for the writer
  EXPECT_EQ(RawDatabase(path_).Rows(), (std::set<std::string>{"Cash|int|150"}));
  system.EndFrame(world);
  EXPECT_EQ(stored, 1);
  prefs->SetInt("Cash", 90);
  system.BeforeSceneChange(world);
  EXPECT_EQ(stored, 2);
}

TEST_F(ProfileCommitSystemTest, AFramesHandOffReachesTheDiskWithoutACommitAtQuit) {
  std::unique_ptr<PlayerPrefs> prefs = OpenProfile();
  ASSERT_NE(prefs, nullptr);
  World world(log_, WorldSettings{});
  ProfileCommitSystem system(*prefs);
  prefs->SetInt("Cash", 7);
  system.EndFrame(world);
  prefs.reset();  // the store's end waits for what its writer was handed
  EXPECT_EQ(RawDatabase(path_).Rows(), (std::set<std::string>{"Cash|int|7"}));
}

}  // namespace
}  // namespace nf::test
