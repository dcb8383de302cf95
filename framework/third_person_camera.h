// ThirdPersonCamera: the player's camera rig. It sits at the character's eyes, looks
// along its yaw (`Horizontal`) and pitch (`Vertical`), narrows the field of view to the
// held gun's zoom while the character aims, and takes up the recoil and shake the
// character's gun hands over, and drives the Camera on its object or, when the scene
// prepares several views of different cost (see `Views`), every one of them. ThirdPersonInput
// and the game write the angles.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace nf {

class Camera;
class CharacterMotor;
class ThirdPersonController;

class ThirdPersonCamera final : public Behaviour {
 public:
  Ref<GameObject> Target;        // the character whose eyes the camera sits at
  float Horizontal = 0;          // yaw of the rig in degrees; positive turns +Z toward +X
  float Vertical = 0;            // pitch in degrees; positive looks down
  float MinVertical = -80;       // highest look, degrees
  float MaxVertical = 80;        // lowest look, degrees
  float EyeHeight = 1.6f;        // metres above the character's origin
  float DefaultFieldOfView = 60; // vertical field of view when not aiming, degrees, unless the player chose one (LookSettings)
  float ZoomSmoothing = 0.25f;   // share of the way to the wanted field of view per frame, 0–1
  float ShakeAmplitude = 0.02f;  // metres of shake per unit of shake intensity
  float FieldOfView = 60;        // read-only: the field of view now, degrees
  float FarClipDistance = 1000;  // metres; the game sets it per level quality
  // The cameras this rig drives (field of view and far clip), whichever of them is shown;
  // empty: the Camera on its own object.
  std::vector<Ref<Camera>> Views;

  // Recoil still kicking the view (x: yaw degrees, y: pitch degrees up); it recovers at
  // the rate the last shot's gun gave, leaving the player's own looking untouched.
  Vector2 OutstandingRecoil() const { return recoil_; }

  // Where the view starts and where it looks, this frame.
  Vector3 EyePosition() const;
  Vector3 ViewDirection() const;
  // The character aims now (its controller zooms with a gun in hand).
  bool IsAiming() const;
  // The character aims through its gun's scope now.
  bool IsScoping() const;

  void Awake() override;
  void LateUpdate() override;

 private:
  Ref<ThirdPersonController> controller_;
  Ref<CharacterMotor> motor_;
  Ref<GameObject> boundTarget_;
  Vector2 recoil_{0};
};

}  // namespace nf
