#include "framework/third_person_input.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/prefs/player_prefs.h"
#include "framework/look_settings.h"
#include "framework/third_person_camera.h"
#include "framework/third_person_controller.h"

namespace nf {

bool ThirdPersonInput::InArea(const Input& input, Vector2 position, Vector4 area) const {
  Vector2 share = position / input.screenSize;
  return share.x >= area.x && share.x <= area.x + area.z && share.y >= area.y && share.y <= area.y + area.w;
}

ThirdPersonInput::TouchState ThirdPersonInput::ReadTouches(const Input& input) {
  TouchState state;
  for (const Touch& touch : input.touches()) {
    bool ended = touch.phase == TouchPhase::Ended;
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
      Vector2 offset = (touch.position - stickOrigin_) / (StickRadius * input.screenSize.y);
      if (glm::length(offset) > 1.0f) offset = glm::normalize(offset);
      // Screen y grows downward; pushing up walks forward.
      if (!ended) state.movement = Vector2(offset.x, -offset.y);
      if (ended) stickFinger_ = -1;
    } else if (touch.fingerId == lookFinger_) {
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
  LookSettings look = LookSettings::Load(world().prefs());

  TouchState touch = ReadTouches(*input);
  Vector2 keys{0};
  if (input->GetKey("D")) keys.x += 1;
  if (input->GetKey("A")) keys.x -= 1;
  if (input->GetKey("W")) keys.y += 1;
  if (input->GetKey("S")) keys.y -= 1;
  controller.MovementInput = keys + touch.movement;

  bool locked = input->cursorLockState == CursorLockMode::Locked;
  Vector2 turn = touch.look;
  if (locked || RotateWhenUnlocked) turn += input->mouseDelta() * MouseDegreesPerPixel;
  turn *= look.sensitivity;
  if (look.invert) turn.y = -turn.y;

  controller.FireInput = input->GetMouseButton(MouseButton::Left) || touch.fire;
  controller.ZoomInput = input->GetMouseButton(MouseButton::Right) || touch.aim;
  if (input->GetKeyDown("R") || touch.reload) controller.InputReload();

  if (ThirdPersonCamera* camera = Camera.get()) {
    camera->Horizontal += turn.x;
    camera->Vertical += turn.y;
    controller.ViewYaw = camera->Horizontal;
    controller.SetAimRay(camera->EyePosition(), camera->ViewDirection());
  }
  controller.BodyFollowsView = locked || RotateWhenUnlocked || !input->touches().empty();
}

}  // namespace nf
