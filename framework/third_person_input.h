// ThirdPersonInput: maps the devices to the character — the bound keys (InputBindings:
// WASD by default), the left stick of a game controller or the left half of the touch
// screen (a floating stick) to walk; the mouse, the right stick or a drag on the right
// half to look; the bound fire button (left mouse), the right trigger or the fire area
// to fire; the bound aim button (right mouse), the left trigger or the aim area to aim;
// the bound reload key (R), the controller's X or the reload area to reload. Look speed
// and invert-look follow LookSettings. A script or the bot drives the same devices
// through engine Input, so they play exactly as a player does.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "framework/input_bindings.h"

namespace nf {

class Input;
class ThirdPersonCamera;
class ThirdPersonController;

class ThirdPersonInput final : public Behaviour {
 public:
  Ref<ThirdPersonCamera> Camera;   // the rig this input turns; the view ray comes from it
  // When true, the character keeps turning with the view while the cursor is not locked.
  bool RotateWhenUnlocked = false;
  float MouseDegreesPerPixel = 0.15f;   // look speed of the mouse at sensitivity 1
  float TouchDegreesPerScreen = 180;    // degrees turned by a drag across the screen's width
  float StickRadius = 0.08f;            // touch stick travel for full speed, share of screen height
  float GamepadDegreesPerSecond = 180;  // look speed of a controller's right stick pushed fully, at sensitivity 1
  float GamepadDeadZone = 0.2f;         // stick travel ignored around the centre, 0–1
  // Touch areas as (left, top, width, height), shares of the screen from its top left.
  Vector4 FireArea{0.78f, 0.55f, 0.18f, 0.3f};
  Vector4 AimArea{0.62f, 0.7f, 0.14f, 0.2f};
  Vector4 ReloadArea{0.84f, 0.3f, 0.12f, 0.18f};

  void Update() override;

 private:
  struct TouchState {
    Vector2 movement{0};
    Vector2 look{0};  // degrees: x yaw, y pitch down
    bool fire = false;
    bool aim = false;
    bool reload = false;
  };
  TouchState ReadTouches(const Input& input);
  bool InArea(const Input& input, Vector2 position, Vector4 area) const;
  // A stick's position with the dead zone taken out, length 0–1.
  Vector2 DeadZoned(float x, float y) const;

  Ref<ThirdPersonController> controller_;
  StoredBindings bindings_;
  int64_t stickFinger_ = -1;  // finger driving the stick, -1 for none
  Vector2 stickOrigin_{0};
  int64_t lookFinger_ = -1;   // finger dragging the view, -1 for none
};

}  // namespace nf
