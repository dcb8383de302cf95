// CameraPathPlayTime: what the mission needs of a level's intro camera path — how long
// its flight takes once its object is active. The camera-path component implements it;
// GamePlay reads it on the current level's path to time the end of the intro.
#pragma once

#include <optional>

namespace nf {

class GameObject;

class CameraPathPlayTime {
 public:
  virtual ~CameraPathPlayTime() = default;
  // Seconds the flight along the path takes, ≥ 0.
  virtual float PlayTime() const = 0;
};

// The play time of the first component on `object` that offers one, or none.
std::optional<float> FindCameraPathPlayTime(const GameObject& object);

}  // namespace nf
