// What the renderer did in its last frame: draw calls, items drawn and culled, and what
// it had to leave out. Benchmarks print it; tests check culling with it.
#pragma once

namespace nf {

struct RenderStats {
  int drawCalls = 0;          // GL draw calls, all passes
  int itemsDrawn = 0;         // mesh instances drawn, summed over cameras
  int itemsCulled = 0;        // mesh items outside a camera's frustum, summed over cameras
  long long triangles = 0;    // mesh triangles drawn, summed over cameras
  int particles = 0;          // particle quads drawn, summed over cameras
  int pointLightsIgnored = 0;  // point lights beyond kMaxPointLights
  int directionalLightsIgnored = 0;  // directional lights beyond kMaxDirectionalLights
};

}  // namespace nf
