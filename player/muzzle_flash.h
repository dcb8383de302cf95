// MuzzleFlash: the held gun's answer to each of its shots. The flash object at the muzzle
// (a light and a bright sprite) shows for `flashSeconds`, and the gun's model is kicked
// back and its muzzle up, springing back to rest. Sits on the gun's object.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace nf {

class MuzzleFlash final : public Behaviour {
 public:
  Ref<GameObject> flash;       // the muzzle's light and sprite, hidden between shots
  Ref<GameObject> model;       // the gun's model, kicked by each shot
  float flashSeconds = 0.05f;  // scaled seconds the flash shows
  float kickBack = 0.035f;     // metres the model moves back per shot
  float kickPitch = 6;         // degrees the muzzle rises per shot
  float recovery = 14;         // per second: the share of the kick that springs back (exponential)

  void Awake() override;
  void Start() override;
  void LateUpdate() override;  // after the gun has fired this frame
  // One shot of the gun.
  void OnFired();

  // The kick still displacing the model: x metres back, y degrees up.
  Vector2 kick() const { return kick_; }

 private:
  Vector3 restPosition_{0};
  Quaternion restRotation_{1, 0, 0, 0};
  Vector2 kick_{0};
  float flashLeft_ = 0;
};

}  // namespace nf
