// Minimap: the small radar in the corner of the mission's HUD. It sits on a UI object
// and shows, heading-up, a blip for every object with `blipTag` within `range` metres of
// `target` (the player), who is the marker at the centre. An enemy that dies loses its
// tag and so leaves the map. Blips are child images made on demand and reused.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace nf {

class RectTransform;

class Minimap final : public Behaviour {
 public:
  Ref<GameObject> target;        // the object at the centre, facing up
  std::string blipTag = "Enemy";  // objects shown as blips
  float range = 40;              // metres from the centre to the map's edge, > 0
  float blipSize = 10;           // pixels of the reference resolution
  Color blipColor{0.9f, 0.1f, 0.08f, 1};
  Color targetColor{0.95f, 0.95f, 0.9f, 1};

  void Start() override;
  void Update() override;

  // Where a world position appears on a map of `halfSize` pixels: heading-up around
  // `centre` seen along `yawDegrees`, +y up the screen. None beyond `range`.
  static std::optional<Vector2> MapPosition(Vector3 centre, float yawDegrees, Vector3 position, float range,
                                            Vector2 halfSize);

 private:
  // MapPosition with the turn into the view's frame worked out once for all blips.
  static std::optional<Vector2> MapPositionInView(Vector3 centre, Quaternion intoView, Vector3 position, float range,
                                                  Vector2 halfSize);
  RectTransform& Blip(size_t index);

  std::vector<Ref<GameObject>> tagged_;  // searched for again every second
  double nextRefresh_ = 0;               // unscaled seconds
  std::vector<Ref<RectTransform>> blips_;
  Ref<RectTransform> marker_;
};

}  // namespace nf
