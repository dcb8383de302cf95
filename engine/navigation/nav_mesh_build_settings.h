// How a navigation mesh is baked: the size of the agents it is made for and the voxel
// grid Recast samples the level with. Scene data carries one per level; NavMesh::Build
// takes it and baked files record it.
#pragma once

namespace nf {

struct NavMeshBuildSettings {
  float agentRadius = 0.5f;  // metres, > 0: the mesh keeps this far from walls and edges
  float agentHeight = 2.0f;  // metres, > 0: the headroom a walkable place needs
  float maxClimb = 0.4f;     // metres, >= 0: the highest step walked up or down
  float maxSlope = 45.0f;    // degrees, above 0 and below 90: the steepest walkable slope
  float cellSize = 0.2f;     // metres, > 0: horizontal voxel size; finer is more exact and slower
  float cellHeight = 0.1f;   // metres, > 0: vertical voxel size
};

}  // namespace nf
