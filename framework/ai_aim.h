// AIAim: aim assist. While enabled, it turns the player's view toward the nearest
// live target in range and in front, a little each frame. The game only switches it
// off (when the player takes the controls).
#pragma once

#include <string>

#include "engine/core/component.h"

namespace nf {

class ThirdPersonCamera;

class AIAim final : public Behaviour {
 public:
  Ref<ThirdPersonCamera> Camera;  // the view to turn
  std::string TargetTag = "Enemy";  // objects with this tag are aimed at
  float Range = 30;               // metres; farther targets are ignored
  float MaxAngle = 25;            // degrees off the view within which a target is taken
  float TurnSpeed = 90;           // degrees per second of turning, ≥ 0

  void Update() override;
};

}  // namespace nf
