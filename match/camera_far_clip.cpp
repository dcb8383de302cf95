/*
 * Reads and writes the far clip distance through an object's ThirdPersonCamera, and reports to the
 * caller when there is none.
 */
#include "match/camera_far_clip.h"

#include "engine/core/game_object.h"
#include "framework/third_person_camera.h"

namespace nf {

std::optional<float> GetFarClipDistance(const GameObject& object) {
  if (const auto* camera = object.GetComponent<ThirdPersonCamera>()) return camera->FarClipDistance;
  return std::nullopt;
}

bool SetFarClipDistance(GameObject& object, float metres) {
  auto* camera = object.GetComponent<ThirdPersonCamera>();
  if (!camera) return false;
  // The value is stored as given, with no range check.
  camera->FarClipDistance = metres;
  return true;
}

}  // namespace nf
