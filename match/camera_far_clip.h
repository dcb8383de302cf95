// The far clip distance of the camera an object carries. The mission shortens the
// player's view during the intro and the bullet view and restores it afterwards; this is
// the one place that knows which component holds the distance (the player's camera rig).
#pragma once

#include <optional>

namespace nf {

class GameObject;

// The far clip distance of the camera on `object` in metres, or none without a camera.
std::optional<float> GetFarClipDistance(const GameObject& object);
// Sets it; false when `object` carries no camera.
bool SetFarClipDistance(GameObject& object, float metres);

}  // namespace nf
