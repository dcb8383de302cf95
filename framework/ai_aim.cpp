/*
 * Each frame, picks the tagged object at the smallest angle from the camera's view, not the
 * closest one, and turns the camera toward it by at most TurnSpeed times the frame time.
 */
#include "framework/ai_aim.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "framework/third_person_camera.h"

namespace nf {

void AIAim::Update() {
  ThirdPersonCamera* camera = Camera.get();
  if (!camera) return;
  Vector3 eye = camera->EyePosition();
  Vector3 view = camera->ViewDirection();
  const GameObject* best = nullptr;
  float bestAngle = MaxAngle;
  for (const GameObject* candidate : world().FindGameObjectsWithTag(TargetTag)) {
    Vector3 toTarget = candidate->transform().position() - eye;
    float distance = Magnitude(toTarget);
    // A target at the eye has no direction, and dividing by its distance would fail.
    if (distance > Range || distance < 1e-3f) continue;
    float angle = glm::degrees(std::acos(glm::clamp(Dot(view, toTarget / distance), -1.0f, 1.0f)));
    if (angle <= bestAngle) {
      bestAngle = angle;
      best = candidate;
    }
  }
  if (!best) return;
  Vector3 toTarget = Normalized(best->transform().position() - eye);
  float wantedYaw = glm::degrees(std::atan2(toTarget.x, toTarget.z));
  float wantedPitch = -glm::degrees(std::asin(glm::clamp(toTarget.y, -1.0f, 1.0f)));
  float step = TurnSpeed * time().deltaTime;
  // Takes the short way round: from 170 to -170 the difference of -340 becomes 20.
  float yawError = std::remainder(wantedYaw - camera->Horizontal, 360.0f);
  camera->Horizontal += glm::clamp(yawError, -step, step);
  camera->Vertical = MoveTowards(camera->Vertical, wantedPitch, step);
}

}  // namespace nf
