#include "engine/navigation/nav_geometry.h"

#include <cmath>
#include <utility>

namespace nf {

std::uint64_t Fingerprint(const NavGeometry& geometry) {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  auto mix = [&hash](std::uint64_t value) {
    for (int byte = 0; byte < 8; ++byte) {
      hash ^= (value >> (8 * byte)) & 0xffu;
      hash *= 1099511628211ull;
    }
  };
  for (const Vector3& vertex : geometry.vertices) {
    for (float coordinate : {vertex.x, vertex.y, vertex.z}) {
      mix(static_cast<std::uint64_t>(std::llround(static_cast<double>(coordinate) * 1000.0)));
    }
  }
  for (std::uint32_t index : geometry.indices) mix(index);
  return hash;
}

void AppendBox(NavGeometry& geometry, Vector3 center, Vector3 size, Quaternion rotation) {
  auto base = static_cast<std::uint32_t>(geometry.vertices.size());
  Vector3 half = size * 0.5f;
  // Corner i has +x when bit 0 is set, +y for bit 1, +z for bit 2.
  for (int corner = 0; corner < 8; ++corner) {
    Vector3 local((corner & 1) ? half.x : -half.x, (corner & 2) ? half.y : -half.y, (corner & 4) ? half.z : -half.z);
    geometry.vertices.push_back(center + rotation * local);
  }
  // Each face as four corners around it; the winding is fixed below so that every
  // triangle faces out of the box.
  constexpr std::uint32_t kFaces[6][4] = {
      {0, 2, 6, 4}, {1, 5, 7, 3},  // -x, +x
      {0, 4, 5, 1}, {2, 3, 7, 6},  // -y, +y
      {0, 1, 3, 2}, {4, 6, 7, 5},  // -z, +z
  };
  const Vector3 outward[6] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
  for (int face = 0; face < 6; ++face) {
    const std::uint32_t* q = kFaces[face];
    Vector3 a = geometry.vertices[base + q[0]];
    Vector3 b = geometry.vertices[base + q[1]];
    Vector3 c = geometry.vertices[base + q[2]];
    bool flip = Dot(Cross(b - a, c - a), rotation * outward[face]) < 0;
    for (int second : {1, 2}) {  // triangles (0, 1, 2) and (0, 2, 3) of the quad
      std::uint32_t i1 = q[second];
      std::uint32_t i2 = q[second + 1];
      if (flip) std::swap(i1, i2);
      geometry.indices.insert(geometry.indices.end(), {base + q[0], base + i1, base + i2});
    }
  }
}

}  // namespace nf
