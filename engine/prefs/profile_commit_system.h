// ProfileCommitSystem: commits the stored profile at the end of every frame and before
// a scene change, so that the keys one frame wrote (a purchase's cash, owned flag and
// total) reach the disk together or not at all. A platform whose files live in memory
// until copied out (the browser's IndexedDB) is told after each commit that wrote.
#pragma once

#include <functional>
#include <utility>

#include "engine/core/frame_system.h"

namespace nf {

class PlayerPrefs;

class ProfileCommitSystem final : public FrameSystem {
 public:
  // `afterCommit`, when set, runs after every commit that wrote the profile.
  explicit ProfileCommitSystem(PlayerPrefs& prefs, std::function<void()> afterCommit = {})
      : prefs_(prefs), afterCommit_(std::move(afterCommit)) {}
  void EndFrame(World&) override { Commit(); }
  void BeforeSceneChange(World&) override { Commit(); }

 private:
  void Commit();
  PlayerPrefs& prefs_;
  std::function<void()> afterCommit_;
};

}  // namespace nf
