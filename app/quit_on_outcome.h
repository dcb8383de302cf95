// QuitOnOutcome: ends the run (--quit-on-outcome) in the frame in which the mission's
// cleared or failed panel shows. It looks after the frame's sequences have shown the
// panel and before the frame is drawn, so the last frame — and a --screenshot of it —
// shows the panel: the ad that the mission asks for in the same step is not drawn over it.
#pragma once

#include "engine/core/frame_system.h"
#include "engine/core/object.h"

namespace nf {

class GamePlay;

class QuitOnOutcome final : public FrameSystem {
 public:
  void Animate(World& world) override;
  // The outcome showed and the run ends with this frame.
  bool ended() const { return ended_; }

 private:
  Ref<GamePlay> game_;  // the mission controller, searched for until a scene has one
  bool ended_ = false;
};

}  // namespace nf
