/*
 * Calls the scene's start bindings in order; one that fails is logged and the rest still run.
 */
#include "match/mission_start_event.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace nf {

void MissionStartEvent::Start() {
  for (const MethodBinding& binding : onMissionStart) {
    if (Status called = binding.Call(); !called) {
      log().Error("MissionStartEvent on " + gameObject().path() + ": " + called.message());
    }
  }
}

}  // namespace nf
