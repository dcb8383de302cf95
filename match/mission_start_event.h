// MissionStartEvent: the mission scene's start event. Its bindings are scene data — the
// mission binds each gun's UpgradeGunScript.UpgradeWeapon (and its silencer) here — and
// are called once, in this component's start step before the mission's first frame is
// played. Every load of the mission scene (a restart too) makes a fresh player and a
// fresh event, so the stored upgrades reach each gun exactly once per mission.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/method_binding.h"

namespace nf {

class MissionStartEvent final : public Behaviour {
 public:
  std::vector<MethodBinding> onMissionStart;  // called in order, once

  void Start() override;
};

}  // namespace nf
