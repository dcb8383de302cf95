// NavMeshSurface: the component on a level object that gives the scene its navigation
// mesh. When it is activated it loads the mesh baked into `bakedFile` (see
// tools/bake_navmesh), or builds one from the static solid colliders on its object and
// under it, and hands it to the NavigationSystem, whose agents then walk it.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/status.h"
#include "engine/navigation/nav_crowd.h"
#include "engine/navigation/nav_geometry.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_build_settings.h"

namespace nf {

class NavMeshSurface final : public Behaviour {
 public:
  // The agents the mesh is made for, and Recast's voxel grid (NavMeshBuildSettings).
  float agentRadius = 0.5f;  // metres, > 0: the mesh keeps this far from walls and edges
  float agentHeight = 2.0f;  // metres, > 0: the headroom a walkable place needs
  float maxClimb = 0.4f;     // metres, >= 0: the highest step walked up or down
  float maxSlope = 45.0f;    // degrees, above 0 and below 90: the steepest walkable slope
  float cellSize = 0.2f;     // metres, > 0: horizontal voxel size
  float cellHeight = 0.1f;   // metres, > 0: vertical voxel size
  // Asset path of the mesh baked for this level ("scenes/mission.navmesh"), loaded on
  // activation; empty: built from the colliders on activation.
  std::string bakedFile;
  int maxAgents = 256;          // agents on the mesh at once, 1–65535
  float maxAgentRadius = 1.0f;  // metres, > 0: the widest agent

  void OnEnable() override;
  void OnDisable() override;

  NavMeshBuildSettings BuildSettings() const;
  NavCrowdSettings CrowdSettings() const;
  // The static solid colliders on this object and under it, in world positions: those
  // enabled on objects active themselves (the scene need not be running), neither
  // triggers nor moving. Spheres and capsules count as their bounding boxes.
  NavGeometry CollectGeometry() const;
  // Builds the mesh from CollectGeometry.
  Result<NavMesh> Build() const;
  // The mesh in `bakedFile`, refused when it was baked with other settings or from
  // other geometry than the level's now.
  Result<NavMesh> LoadBaked() const;
};

}  // namespace nf
