// Which point lights light one draw: of the frame's lights, those whose range reaches
// the item's world bounds, strongest first as seen from the nearest point of the
// bounds, at most kMaxPointLightsPerDraw. The renderer runs it once per item per frame.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/core/math.h"
#include "engine/render/render_frame.h"

namespace nf {

// A light's strength at `distance` metres, 0 at and beyond its range. The lit shader
// uses the same falloff.
float PointLightFalloff(float distance, float range);

struct ChosenLights {
  std::array<std::uint8_t, kMaxPointLightsPerDraw> indices{};  // into the light list
  int count = 0;                                               // 0–kMaxPointLightsPerDraw
};

// `lights` holds at most kMaxPointLights entries.
ChosenLights ChoosePointLights(std::span<const PointLight> lights, const Bounds& worldBounds);

}  // namespace nf
