// ProfileCommitSystem: hands the stored profile's changes to its writer thread at the end of
// every frame and before a scene change, so that the keys one frame wrote (a purchase's
// cash, owned flag and total) reach the disk together or not at all, while the frame never
// waits for the disk.
#pragma once

#include "engine/core/frame_system.h"

namespace nf {

class PlayerPrefs;

class ProfileCommitSystem final : public FrameSystem {
 public:
  explicit ProfileCommitSystem(PlayerPrefs& prefs) : prefs_(prefs) {}
  void EndFrame(World&) override;
  void BeforeSceneChange(World&) override;

 private:
  PlayerPrefs& prefs_;
};

}  // namespace nf
