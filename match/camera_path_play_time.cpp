/*
 * Looks up a CameraPathPlayTime component on an object and returns its play time, or none without
 * one.
 */
#include "match/camera_path_play_time.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace nf {

std::optional<float> FindCameraPathPlayTime(const GameObject& object) {
  if (const auto* path = object.GetComponent<CameraPathPlayTime>()) return path->PlayTime();
  return std::nullopt;
}

}  // namespace nf
