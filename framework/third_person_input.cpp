/*
 * Reads keys, mouse, gamepad and touches once per Update and writes the result to the controller
 * and the camera rig. Walking and looking are summed over the devices, and fire, aim and reload
 * take a request from whichever device makes one, so devices can be mixed. Fingers are remembered
 * by id between frames, as a stick or drag belongs to the finger that began it. The rig is turned
 * before its yaw and view ray go to the controller, so body and shots use this frame's input.
 */
#include "framework/third_person_input.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/prefs/player_prefs.h"
#include "framework/look_settings.h"
#include "framework/third_person_camera.h"
#include "framework/third_person_controller.h"

namespace nf {

Vector2 ThirdPersonInput::DeadZoned(float x, float y) const {
  Vector2 stick(x, y);
  const float length = glm::length(stick);
  if (length <= GamepadDeadZone) return Vector2(0);
  // Travel is rescaled to start from zero at the edge of the dead zone: with 0.2, a stick at 0.6
  // gives (0.6 - 0.2) / 0.8 = 0.5. The lower bound keeps the divisor above zero for a dead zone of
  // 1.
  const float travel = std::min(1.0f, (length - GamepadDeadZone) / std::max(1e-3f, 1 - GamepadDeadZone));
  return stick / length * travel;
}

bool ThirdPersonInput::InArea(const Input& input, Vector2 position, Vector4 area) const {
  Vector2 share = position / input.screenSize;
  return share.x >= area.x && share.x <= area.x + area.z && share.y >= area.y && share.y <= area.y + area.w;
}

ThirdPersonInput::TouchState ThirdPersonInput::ReadTouches(const Input& input) {
  TouchState state;
  for (const Touch& touch : input.touches()) {
    bool ended = touch.phase == TouchPhase::Ended;
    // The button areas are tested before the stick and the drag, so a finger that lands on one
    // claims neither.
    if (InArea(input, touch.position, FireArea)) {
      state.fire = state.fire || !ended;
      continue;
    }
    if (InArea(input, touch.position, AimArea)) {
      state.aim = state.aim || !ended;
      continue;
    }
    if (InArea(input, touch.position, ReloadArea)) {
      state.reload = state.reload || touch.phase == TouchPhase::Began;
      continue;
    }
    bool leftHalf = touch.position.x < input.screenSize.x * 0.5f;
    if (touch.phase == TouchPhase::Began) {
      if (leftHalf && stickFinger_ < 0) {
        stickFinger_ = touch.fingerId;
        stickOrigin_ = touch.position;
      } else if (!leftHalf && lookFinger_ < 0) {
        lookFinger_ = touch.fingerId;
      }
    }
    if (touch.fingerId == stickFinger_) {
      // The stick centres where the finger landed. With a radius of 0.08 on a screen 1000 pixels
      // high, a 40 pixel drag gives half of full travel.
      Vector2 offset = (touch.position - stickOrigin_) / (StickRadius * input.screenSize.y);
      if (glm::length(offset) > 1.0f) offset = glm::normalize(offset);
      // Screen y grows downward; pushing up walks forward.
      if (!ended) state.movement = Vector2(offset.x, -offset.y);
      if (ended) stickFinger_ = -1;
    } else if (touch.fingerId == lookFinger_) {
      // Both axes are divided by the width, so equal drags turn equally either way: at 180
      // degrees, 100 pixels on a screen 1000 wide make 18.
      state.look += touch.deltaPosition / input.screenSize.x * TouchDegreesPerScreen;
      if (ended) lookFinger_ = -1;
    }
  }
  return state;
}

void ThirdPersonInput::Update() {
  const Input* input = world().GetSystem<Input>();
  // Looked up here rather than at creation: the controller may be added after the input.
  if (!controller_) controller_ = GetComponent<ThirdPersonController>();
  if (!input || !controller_) return;
  ThirdPersonController& controller = *controller_;
  const LookSettings look = LookSettings::Load(world().prefs());
  const InputBindings& keys = bindings_.Current(world().prefs(), log());

  TouchState touch = ReadTouches(*input);
  Vector2 walk{0};
  if (keys.Held(*input, InputAction::MoveRight)) walk.x += 1;
  if (keys.Held(*input, InputAction::MoveLeft)) walk.x -= 1;
  if (keys.Held(*input, InputAction::MoveForward)) walk.y += 1;
  if (keys.Held(*input, InputAction::MoveBack)) walk.y -= 1;
  // Stick y grows downward; pushing it up walks forward.
  const Vector2 leftStick = DeadZoned(input->GetGamepadAxis(GamepadAxis::LeftX), input->GetGamepadAxis(GamepadAxis::LeftY));
  // The sum may be longer than 1; the controller's Move shortens it.
  controller.MovementInput = walk + touch.movement + Vector2(leftStick.x, -leftStick.y);

  bool locked = input->cursorLockState == CursorLockMode::Locked;
  Vector2 turn{0};
  if (locked || RotateWhenUnlocked) turn += input->mouseDelta() * MouseDegreesPerPixel;
  const Vector2 rightStick = DeadZoned(input->GetGamepadAxis(GamepadAxis::RightX), input->GetGamepadAxis(GamepadAxis::RightY));
  // A held stick is a rate and needs the frame time, while the mouse delta is already a distance.
  turn += rightStick * (GamepadDegreesPerSecond * time().unscaledDeltaTime);
  // Touch is added after this line because it has a sensitivity of its own.
  turn *= look.sensitivity;
  turn += touch.look * look.touchSensitivity;
  if (look.invert) turn.y = -turn.y;

  const bool padFire = input->GetGamepadAxis(GamepadAxis::TriggerRight) > 0.5f;
  const bool padAim = input->GetGamepadAxis(GamepadAxis::TriggerLeft) > 0.5f;
  controller.FireInput = keys.Held(*input, InputAction::Fire) || padFire || touch.fire;
  controller.ZoomInput = keys.Held(*input, InputAction::Aim) || padAim || touch.aim;
  if (keys.Pressed(*input, InputAction::Reload) || input->GetGamepadButtonDown(GamepadButton::X) || touch.reload) {
    controller.InputReload();
  }

  if (ThirdPersonCamera* camera = Camera.get()) {
    camera->Horizontal += turn.x;
    camera->Vertical += turn.y;
    controller.ViewYaw = camera->Horizontal;
    controller.SetAimRay(camera->EyePosition(), camera->ViewDirection());
  }
  controller.BodyFollowsView = locked || RotateWhenUnlocked || !input->touches().empty();
}

}  // namespace nf
