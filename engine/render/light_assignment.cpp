/*
 * Scores each point light by its falloff at the nearest point of an item's bounds, times intensity
 * and brightest colour channel, then keeps the strongest few as indices into the caller's list.
 * Nothing is kept between calls, so the indices hold only for that list.
 */
#include "engine/render/light_assignment.h"

#include <algorithm>
#include <cassert>

namespace nf {

float PointLightFalloff(float distance, float range) {
  if (range <= 0 || distance >= range) return 0;
  float x2 = (distance * distance) / (range * range);
  float window = 1 - x2;
  // The window brings the curve smoothly to 0 at the range. At half the range x2 is 0.25, giving
  // 0.75² / (1 + 1.25) = 0.25.
  return window * window / (1 + 5 * x2);
}

ChosenLights ChoosePointLights(std::span<const PointLight> lights, const Bounds& worldBounds) {
  assert(lights.size() <= static_cast<std::size_t>(kMaxPointLights));
  struct Candidate {
    float strength;
    std::uint8_t index;
  };
  // Each light adds at most one candidate, so the asserted list limit also keeps this array from
  // overflowing.
  std::array<Candidate, kMaxPointLights> candidates{};
  int found = 0;
  const Vector3 lo = worldBounds.min();
  const Vector3 hi = worldBounds.max();
  for (std::size_t i = 0; i < lights.size(); ++i) {
    const PointLight& light = lights[i];
    // A light inside the bounds clamps to its own position, so its distance is 0 and its falloff
    // 1.
    Vector3 nearest = glm::clamp(light.position, lo, hi);
    float strength = PointLightFalloff(Distance(nearest, light.position), light.range) * light.intensity *
                     std::max({light.color.r, light.color.g, light.color.b});
    if (strength <= 0) continue;
    candidates[static_cast<std::size_t>(found++)] = {strength, static_cast<std::uint8_t>(i)};
  }
  // Strongest first; equal strengths keep list order so frames do not flicker.
  std::stable_sort(candidates.begin(), candidates.begin() + found,
                   [](const Candidate& a, const Candidate& b) { return a.strength > b.strength; });
  ChosenLights chosen;
  chosen.count = std::min(found, kMaxPointLightsPerDraw);
  for (int k = 0; k < chosen.count; ++k) chosen.indices[static_cast<std::size_t>(k)] = candidates[static_cast<std::size_t>(k)].index;
  return chosen;
}

}  // namespace nf
