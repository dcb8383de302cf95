// ProfileCommitSystem: hands the stored profile's changes to its writer thread at the end of
// every frame and before a scene change, so that the keys one frame wrote (a purchase's
// cash, owned flag and total) reach the disk together or not at all, while the frame never
// waits for the disk. A platform whose files live in memory until copied out (the
// browser's IndexedDB, where the hand-off commits at once) is told after each commit.
#pragma once

#include <functional>
#include <utility>

#include "engine/core/frame_system.h"

namespace nf {

class PlayerPrefs;

class ProfileCommitSystem final : public FrameSystem {
 public:
  // `afterCommit`, when set, runs after every hand-off that gave the writer work.
  explicit ProfileCommitSystem(PlayerPrefs& prefs, std::function<void()> afterCommit = {})
      : prefs_(prefs), afterCommit_(std::move(afterCommit)) {}
  void EndFrame(World&) override { HandOver(); }
  void BeforeSceneChange(World&) override { HandOver(); }

 private:
  void HandOver();
  PlayerPrefs& prefs_;
  std::function<void()> afterCommit_;
};

}  // namespace nf
