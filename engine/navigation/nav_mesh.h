// NavMesh: a level's navigation mesh (one Detour tile) and the queries over it —
// nearest point, nearest reachable point, shortest path. Baked from the level's static
// geometry with Recast, or loaded from the baked file next to the scene. NavCrowd
// walks agents over it; code that needs a path (the autoplay bot) asks it directly.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/status.h"
#include "engine/navigation/nav_geometry.h"
#include "engine/navigation/nav_mesh_build_settings.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace nf {

class NavMesh {
 public:
  // Bakes the geometry. Fails, naming the setting or index at fault, on bad settings or
  // geometry, or when nothing in it is walkable.
  static Result<NavMesh> Build(const NavGeometry& geometry, const NavMeshBuildSettings& settings);
  // Reads a file written by Save; a damaged, truncated or foreign file is refused.
  static Result<NavMesh> Load(const std::filesystem::path& path);
  Status Save(const std::filesystem::path& path) const;

  NavMesh(NavMesh&&) noexcept;
  NavMesh& operator=(NavMesh&&) noexcept;
  ~NavMesh();

  const NavMeshBuildSettings& settings() const { return settings_; }
  // Fingerprint of the geometry the mesh was built from.
  std::uint64_t geometryFingerprint() const { return geometryFingerprint_; }
  int polygonCount() const;

  // The nearest point of the mesh no farther than `maxDistance` metres from `point`.
  std::optional<Vector3> SamplePosition(Vector3 point, float maxDistance) const;

  // The nearest point no farther than `maxDistance` from `point` that can be walked to
  // from `from` (which must be on the mesh, as an agent's position is). A point on a
  // crate top or behind a closed fence snaps to the nearest place an agent can reach.
  std::optional<Vector3> NearestReachable(Vector3 from, Vector3 point, float maxDistance) const;

  // The corners of the shortest path from `from` to `to`, both ends included. Both are
  // snapped onto the mesh within the baked agent's size; when `to` cannot be reached
  // the path ends at the reachable point nearest to it. Fails when `from` is not near
  // the mesh.
  Result<std::vector<Vector3>> FindPath(Vector3 from, Vector3 to) const;

  // Where a walker standing at `from` ends up stepping toward `to`: along the mesh,
  // sliding along walls and edges instead of crossing them, at the mesh's height.
  // None when `from` is not near the mesh.
  std::optional<Vector3> MoveAlongSurface(Vector3 from, Vector3 to) const;

 private:
  friend class NavCrowd;  // steers its dtCrowd over this mesh

  struct DetourDeleter {
    void operator()(dtNavMesh* mesh) const;
    void operator()(dtNavMeshQuery* query) const;
  };

  NavMesh() = default;
  Status Init(std::vector<unsigned char> tile, const NavMeshBuildSettings& settings);
  void FindIslands();
  // The polygon (0 when none) and point nearest to `point` within the box of
  // `halfExtents`, counting only polygons of `island` unless it is kAnyIsland.
  std::uint32_t Nearest(Vector3 point, Vector3 halfExtents, std::uint32_t island, Vector3* nearest) const;
  std::uint32_t IslandOf(std::uint32_t polygon) const;
  Vector3 AgentExtents() const;

  static constexpr std::uint32_t kAnyIsland = UINT32_MAX;

  NavMeshBuildSettings settings_;
  std::vector<unsigned char> tile_;  // Detour's tile data; the mesh points into it
  std::uint64_t geometryFingerprint_ = 0;
  std::unique_ptr<dtNavMesh, DetourDeleter> mesh_;
  std::unique_ptr<dtNavMeshQuery, DetourDeleter> query_;  // scratch of every query; main thread only
  // Connected parts of the mesh: islands_[i] is the part of polygon i. Two polygons of
  // different parts cannot be walked between.
  std::vector<std::uint32_t> islands_;
};

}  // namespace nf
