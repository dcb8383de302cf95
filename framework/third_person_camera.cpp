/*
 * Carries the rig along with its target once per late step. Each step takes recoil and shake from
 * the target's motor, bends yaw and pitch with the recoil, clamps the pitch, eases the field of
 * view, then writes the transform and the Camera beside it. Others write the same angles, so
 * recoil is added and taken back in increments instead of setting them.
 */
#include "framework/third_person_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "framework/character_motor.h"
#include "framework/character_weapon.h"
#include "framework/look_settings.h"
#include "framework/third_person_controller.h"

namespace nf {

Vector3 ThirdPersonCamera::EyePosition() const {
  Vector3 base = Target ? Target->transform().position() : transform().position() - axis::kUp * EyeHeight;
  return base + axis::kUp * EyeHeight;
}

Vector3 ThirdPersonCamera::ViewDirection() const { return Euler(Vertical, Horizontal, 0) * axis::kForward; }

bool ThirdPersonCamera::IsAiming() const {
  ThirdPersonController* c = controller_.get();
  return c && c->IsZooming();
}

bool ThirdPersonCamera::IsScoping() const {
  ThirdPersonController* c = controller_.get();
  return c && c->IsScoping();
}

void ThirdPersonCamera::Awake() { FieldOfView = DefaultFieldOfView; }

void ThirdPersonCamera::LateUpdate() {
  if (!(boundTarget_ == Target.get())) {
    boundTarget_ = Target;
    controller_ = Target ? Target->GetComponent<ThirdPersonController>() : nullptr;
    motor_ = Target ? Target->GetComponent<CharacterMotor>() : nullptr;
  }
  Vector3 shake{0};
  if (motor_) {
    Vector2 kick = motor_->TakeRecoil();
    Horizontal += kick.x;
    Vertical -= kick.y;
    // The recovery is exponential in scaled time, so it does not depend on the frame rate.
    float share = 1 - std::exp(-motor_->recoilRecoveryRate() * time().deltaTime);
    // recoil_ does not yet hold this frame's kick, so a kick shows in full before it starts to
    // fade. At a rate of 10 and a step of 0.02 s, share is about 0.18.
    Vector2 recovered = recoil_ * share;
    recoil_ += kick - recovered;
    Horizontal -= recovered.x;
    Vertical += recovered.y;
    if (motor_->shakeSecondsLeft() > 0) shake = random().insideUnitSphere() * (motor_->shakeIntensity() * ShakeAmplitude);
  }
  Vertical = std::clamp(Vertical, MinVertical, MaxVertical);

  // The player's field of view, once chosen, stands in for the scene's.
  float wanted = DefaultFieldOfView;
  if (world().hasPrefs() && world().prefs().HasKey(LookSettings::kFieldOfViewKey)) {
    wanted = LookSettings::Load(world().prefs()).fieldOfView;
  }
  // IsZooming() is false without a gun, so equippedGun() is not null here.
  if (ThirdPersonController* c = controller_.get(); c && c->IsZooming()) wanted = c->equippedGun()->AimFieldOfView();
  // The step is a share of what remains: from 60 toward 20 at 0.25 it gives 50, then 42.5.
  FieldOfView = Lerp(FieldOfView, wanted, ZoomSmoothing);

  transform().SetPosition(EyePosition() + shake);
  transform().SetRotation(Euler(Vertical, Horizontal, 0));
  if (Camera* camera = GetComponent<Camera>()) {
    camera->fieldOfView = FieldOfView;
    camera->farClipPlane = FarClipDistance;
  }
}

}  // namespace nf
