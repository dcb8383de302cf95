// QuitOnOutcome: ends the run (--quit-on-outcome) at the end of the frame in which the
// mission's cleared or failed panel shows.
#pragma once

#include "engine/core/frame_system.h"
#include "engine/core/object.h"

namespace nf {

class GamePlay;

class QuitOnOutcome final : public FrameSystem {
 public:
  void EndFrame(World& world) override;

 private:
  Ref<GamePlay> game_;  // the mission controller, searched for until a scene has one
};

}  // namespace nf
