// The small level the navigation tests walk: a 20 × 20 m floor with its top at y = 0,
// a wall 8 m wide across the middle (between the start and the goal) and a 3 m crate
// that agents cannot climb.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/navigation/nav_geometry.h"
#include "engine/navigation/nav_mesh.h"

namespace nf::test {

inline constexpr Vector3 kStart{0, 0, -6};
inline constexpr Vector3 kGoal{0, 0, 6};
inline constexpr Vector3 kWallCenter{0, 1, 0};
inline constexpr Vector3 kWallSize{8, 2, 1};
inline constexpr Vector3 kCrateCenter{6, 0.75f, 6};
inline constexpr Vector3 kCrateSize{3, 1.5f, 3};

inline NavMeshBuildSettings FixtureSettings() {
  NavMeshBuildSettings settings;
  settings.agentRadius = 0.4f;
  settings.agentHeight = 1.8f;
  return settings;
}

inline NavGeometry FixtureGeometry() {
  NavGeometry geometry;
  AppendBox(geometry, {0, -0.5f, 0}, {20, 1, 20});
  AppendBox(geometry, kWallCenter, kWallSize);
  AppendBox(geometry, kCrateCenter, kCrateSize);
  return geometry;
}

inline NavMesh FixtureMesh() {
  Result<NavMesh> mesh = NavMesh::Build(FixtureGeometry(), FixtureSettings());
  EXPECT_TRUE(mesh.ok()) << (mesh.ok() ? "" : mesh.message());
  return std::move(*mesh);
}

// Horizontal distance from `point` to the footprint of the box at `center`; 0 over it.
inline float FootprintDistance(Vector3 point, Vector3 center, Vector3 size) {
  float dx = std::max(std::abs(point.x - center.x) - size.x / 2, 0.0f);
  float dz = std::max(std::abs(point.z - center.z) - size.z / 2, 0.0f);
  return std::sqrt(dx * dx + dz * dz);
}

}  // namespace nf::test
