// CameraPath: flies a camera along a path of points once its object becomes active.
// Each point gives a position and a look direction (its transform's rotation); the
// camera passes through every point on a smooth curve, turning smoothly between the
// points' rotations, and arrives at the last one after `playTime` seconds of scaled
// time, where it stays. Deactivating the object and activating it again replays the
// flight from the start. Whoever waits for the flight (the mission's intro) reads
// `PlayTime()`.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace nf {

class CameraPath final : public Behaviour {
 public:
  std::vector<Ref<GameObject>> points;  // in flight order; at least one to fly at all
  Ref<GameObject> pathCamera;           // the object moved along the path, usually the path's own camera
  float playTime = 6.0f;                // seconds from the first point to the last, ≥ 0

  float PlayTime() const { return playTime; }
  // Seconds flown since the object became active, up to PlayTime().
  float elapsed() const { return elapsed_; }

  void OnEnable() override;
  void Update() override;

  // Where the camera is after `progress` (0–1) of the flight along `points`: the
  // position on a Catmull-Rom curve through them and the rotation between the two
  // points around it. Progress is eased in and out, so the flight starts and ends
  // gently; every segment takes the same share of the time.
  static void Evaluate(const std::vector<Vector3>& positions, const std::vector<Quaternion>& rotations,
                       float progress, Vector3& position, Quaternion& rotation);

 private:
  void PlaceCamera();

  float elapsed_ = 0;
};

}  // namespace nf
