/*
 * Bakes level triangles into one Detour tile with Recast and answers nearest-point, sliding and
 * path queries over it. Baking and loading meet in Init, which checks the tile bytes, hands them
 * to Detour and then labels the connected islands from the links Detour made. Queries snap their
 * world points to polygons through Nearest and treat reference 0 as no polygon. The tile bytes
 * must outlive the Detour mesh that points into them, and the queries share one dtNavMeshQuery as
 * scratch, so even const calls must not overlap.
 */
#include "engine/navigation/nav_mesh.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

#include "engine/navigation/detour_helpers.h"
#include "engine/navigation/nav_mesh_file.h"
#include "engine/navigation/nav_tile_check.h"

namespace nf {
namespace {

static_assert(std::is_same_v<dtPolyRef, std::uint32_t>, "polygon references are kept as 32-bit values");

// Recast's voxel grid is one tile: levels wider than this many cells need a coarser
// cellSize (Detour stores the mesh's vertices as 16-bit voxel coordinates).
constexpr int kMaxGridCells = 8192;
// Search nodes for path queries: enough for a path across a large level.
constexpr int kQueryNodes = 4096;
// Both limits size stack arrays in FindPath, 4 KB of references and 3 KB of corners. A longer
// route is cut at its far end, not refused.
constexpr int kMaxPathPolygons = 1024;
constexpr int kMaxPathCorners = 256;
// Polygon flag every walkable polygon carries; Detour's filters skip polygons with none.
constexpr unsigned short kWalkableFlag = 1;

struct RecastFree {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

Status ValidateSettings(const NavMeshBuildSettings& s) {
  struct Field {
    const char* name;
    float value;
    bool valid;
  };
  const Field fields[] = {
      {"agentRadius", s.agentRadius, s.agentRadius > 0},
      {"agentHeight", s.agentHeight, s.agentHeight > 0},
      {"maxClimb", s.maxClimb, s.maxClimb >= 0},
      {"maxSlope", s.maxSlope, s.maxSlope > 0 && s.maxSlope < 90},
      {"cellSize", s.cellSize, s.cellSize > 0},
      {"cellHeight", s.cellHeight, s.cellHeight > 0},
  };
  for (const Field& field : fields) {
    // NaN makes the comparisons above false and so counts as invalid; positive infinity passes
    // most of them and is caught by isfinite. The first bad field is the one reported.
    if (!field.valid || !std::isfinite(field.value)) {
      return Status::Error(std::string("navigation mesh settings: ") + field.name + " " +
                           std::to_string(field.value) +
                           (field.name == std::string("maxSlope") ? " must lie between 0 and 90 degrees"
                                                                  : " must be above 0"));
    }
  }
  return Status::Ok();
}

Status ValidateGeometry(const NavGeometry& geometry) {
  if (geometry.vertices.empty() || geometry.indices.empty() || geometry.indices.size() % 3 != 0) {
    return Status::Error("navigation geometry: needs vertices and a multiple of 3 indices, has " +
                         std::to_string(geometry.vertices.size()) + " vertices and " +
                         std::to_string(geometry.indices.size()) + " indices");
  }
  for (std::size_t i = 0; i < geometry.indices.size(); ++i) {
    if (geometry.indices[i] >= geometry.vertices.size()) {
      return Status::Error("navigation geometry: index " + std::to_string(i) + " is " +
                           std::to_string(geometry.indices[i]) + ", past the last of " +
                           std::to_string(geometry.vertices.size()) + " vertices");
    }
  }
  return Status::Ok();
}

// Collects the polygon nearest to a point among those a box query touches.
class NearestPolygon : public dtPolyQuery {
 public:
  NearestPolygon(const dtNavMesh& mesh, const dtNavMeshQuery& query, const float* center,
                 const std::vector<std::uint32_t>& islands, std::uint32_t island)
      : mesh_(mesh), query_(query), center_(center), islands_(islands), island_(island) {}

  // Detour may hand over its candidates in several batches, so the best so far lives in members
  // between calls. Squared distances rank like true ones, and the strict comparison keeps the
  // earlier polygon on a tie.
  void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
    for (int i = 0; i < count; ++i) {
      if (island_ != UINT32_MAX && islands_[mesh_.decodePolyIdPoly(refs[i])] != island_) continue;
      float closest[3];
      if (dtStatusFailed(query_.closestPointOnPoly(refs[i], center_, closest, nullptr))) continue;
      float distance = dtVdistSqr(center_, closest);
      if (distance < bestDistance) {
        bestDistance = distance;
        best = refs[i];
        dtVcopy(bestPoint, closest);
      }
    }
  }

  dtPolyRef best = 0;
  float bestPoint[3] = {0, 0, 0};
  float bestDistance = std::numeric_limits<float>::max();

 private:
  const dtNavMesh& mesh_;
  const dtNavMeshQuery& query_;
  const float* center_;
  const std::vector<std::uint32_t>& islands_;
  std::uint32_t island_;
};

}  // namespace

void NavMesh::DetourDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
void NavMesh::DetourDeleter::operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }

// Moving tile_ hands over its heap buffer and the Detour objects stay where they are, so the
// pointers between them remain valid in the new owner.
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;
NavMesh::~NavMesh() = default;

Result<NavMesh> NavMesh::Build(const NavGeometry& geometry, const NavMeshBuildSettings& settings) {
  if (Status valid = ValidateSettings(settings); !valid) return valid;
  if (Status valid = ValidateGeometry(geometry); !valid) return valid;

  std::vector<float> vertices;
  vertices.reserve(geometry.vertices.size() * 3);
  for (Vector3 v : geometry.vertices) vertices.insert(vertices.end(), {v.x, v.y, v.z});
  // The triangles are voxelized 1% of a cell lower than they are (and the grid starts a
  // cell below them), so that a surface on a voxel boundary (a floor at y = 0) is not
  // rounded up a whole cell. Heights on the mesh then lie within a cell of the surface.
  std::vector<float> lowered = vertices;
  // Starts at 1 and steps by 3 to touch the y values alone. With the default cellHeight of 0.1 m
  // the shift is 1 mm.
  for (std::size_t i = 1; i < lowered.size(); i += 3) lowered[i] -= settings.cellHeight * 0.01f;
  std::vector<int> triangles(geometry.indices.begin(), geometry.indices.end());
  const int vertexCount = static_cast<int>(geometry.vertices.size());
  const int triangleCount = static_cast<int>(triangles.size() / 3);

  // Recast's recommended proportions, in voxels, for the agent the mesh is made for.
  rcConfig config{};
  config.cs = settings.cellSize;
  config.ch = settings.cellHeight;
  config.walkableSlopeAngle = settings.maxSlope;
  // Height and radius round up and climb rounds down, so rounding errs toward less walkable space.
  // The defaults give ceil(2.0 / 0.1) = 20, floor(0.4 / 0.1) = 4 and ceil(0.5 / 0.2) = 3 voxels,
  // which keeps walls 0.6 m away.
  config.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / config.ch));
  config.walkableClimb = static_cast<int>(std::floor(settings.maxClimb / config.ch));
  config.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / config.cs));
  config.maxEdgeLen = static_cast<int>(12.0f / config.cs);
  config.maxSimplificationError = 1.3f;
  // Areas are counted in cells: at 0.2 m a cell, isolated patches under 64 cells (2.56 square
  // metres) are dropped, and regions under 400 cells (16 square metres) are merged into a
  // neighbour where possible.
  config.minRegionArea = 8 * 8;
  config.mergeRegionArea = 20 * 20;
  config.maxVertsPerPoly = 6;
  config.detailSampleDist = config.cs * 6.0f;
  config.detailSampleMaxError = config.ch;
  rcCalcBounds(vertices.data(), vertexCount, config.bmin, config.bmax);
  // Leaves room for the lowered triangles: a lowest floor at y = 0 is voxelized at -0.001, which
  // would lie below a grid starting at 0 and be skipped.
  config.bmin[1] -= config.ch;
  rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);
  // At the default cell of 0.2 m the limit is 8192 x 0.2 = 1638.4 m. Here height is the grid's
  // extent along z, not its vertical one.
  if (config.width > kMaxGridCells || config.height > kMaxGridCells) {
    return Result<NavMesh>::Error("navigation mesh: the level spans " + std::to_string(config.width) + " x " +
                                  std::to_string(config.height) + " cells of " + std::to_string(config.cs) +
                                  " m, more than " + std::to_string(kMaxGridCells) + "; raise cellSize");
  }

  rcContext context(false);
  auto failed = [](const char* step) {
    return Result<NavMesh>::Error(std::string("navigation mesh: Recast failed to ") + step + " (out of memory?)");
  };

  // Voxelize the walkable triangles, then drop what an agent cannot stand on.
  RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin, config.bmax,
                                     config.cs, config.ch)) {
    return failed("create its voxel grid");
  }
  // rcMarkWalkableTriangles sets just the triangles within the slope limit, so the rest need this
  // null default. They are still voxelized, which lets walls block and take up headroom without
  // being walkable.
  std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), RC_NULL_AREA);
  rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, vertices.data(), vertexCount, triangles.data(),
                          triangleCount, areas.data());
  if (!rcRasterizeTriangles(&context, lowered.data(), vertexCount, triangles.data(), areas.data(), triangleCount,
                            *solid, config.walkableClimb)) {
    return failed("voxelize the geometry");
  }
  // The order matters: the first filter makes low obstacles within maxClimb, such as kerbs,
  // walkable again, and would undo work of the ledge filter if it ran after it.
  rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
  rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

  // Keep the agent's radius away from walls, then split the walkable area into regions.
  RecastPtr<rcCompactHeightfield> compact(rcAllocCompactHeightfield());
  if (!compact || !rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *compact)) {
    return failed("compact its voxel grid");
  }
  solid.reset();
  // Must come before the regions are built, since they and the polygons cover just the area left
  // here; paths can then treat the agent as a point.
  if (!rcErodeWalkableArea(&context, config.walkableRadius, *compact)) return failed("erode by the agent radius");
  if (!rcBuildDistanceField(&context, *compact) ||
      !rcBuildRegions(&context, *compact, 0, config.minRegionArea, config.mergeRegionArea)) {
    return failed("build regions");
  }

  // Trace the regions' outlines into polygons, with a height detail mesh.
  RecastPtr<rcContourSet> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours)) {
    return failed("trace contours");
  }
  RecastPtr<rcPolyMesh> polygons(rcAllocPolyMesh());
  if (!polygons || !rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polygons)) {
    return failed("build polygons");
  }
  RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&context, *polygons, *compact, config.detailSampleDist,
                                        config.detailSampleMaxError, *detail)) {
    return failed("build the height detail");
  }
  // An empty mesh passes the Recast steps, and dtCreateNavMeshData would then refuse it with the
  // message about too many vertices; caught here, the error names the agent's size.
  if (polygons->npolys == 0) {
    return Result<NavMesh>::Error("navigation mesh: nothing in the geometry is walkable for an agent of radius " +
                                  std::to_string(settings.agentRadius) + " m and height " +
                                  std::to_string(settings.agentHeight) + " m");
  }

  std::vector<unsigned short> flags(static_cast<std::size_t>(polygons->npolys), 0);
  for (int i = 0; i < polygons->npolys; ++i) {
    if (polygons->areas[i] != RC_NULL_AREA) flags[static_cast<std::size_t>(i)] = kWalkableFlag;
  }
  dtNavMeshCreateParams params{};
  params.verts = polygons->verts;
  params.vertCount = polygons->nverts;
  params.polys = polygons->polys;
  params.polyAreas = polygons->areas;
  params.polyFlags = flags.data();
  params.polyCount = polygons->npolys;
  params.nvp = polygons->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  // Metres here, whereas the same three values in config are voxel counts.
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.maxClimb;
  dtVcopy(params.bmin, polygons->bmin);
  dtVcopy(params.bmax, polygons->bmax);
  params.cs = config.cs;
  params.ch = config.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int dataSize = 0;
  // Vertex indices are 16-bit, so Detour refuses a tile with 65,535 or more vertices; larger cells
  // give fewer.
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
    return Result<NavMesh>::Error("navigation mesh: Detour cannot store " + std::to_string(polygons->nverts) +
                                  " vertices in one tile; raise cellSize");
  }
  std::vector<unsigned char> tile(data, data + dataSize);
  dtFree(data);

  NavMesh mesh;
  if (Status init = mesh.Init(std::move(tile), settings); !init) return init;
  mesh.geometryFingerprint_ = Fingerprint(geometry);
  return Result<NavMesh>(std::move(mesh));
}

// The stored fingerprint is passed on without being compared, so telling a stale mesh is left to
// the caller.
Result<NavMesh> NavMesh::Load(const std::filesystem::path& path) {
  Result<BakedNavMesh> baked = ReadNavMeshFile(path);
  if (!baked) return baked.status();
  if (Status valid = ValidateSettings(baked->settings); !valid) {
    return Result<NavMesh>::Error("navigation mesh " + path.string() + ": " + valid.message());
  }
  NavMesh mesh;
  if (Status init = mesh.Init(std::move(baked->tile), baked->settings); !init) {
    return Result<NavMesh>::Error("navigation mesh " + path.string() + ": " + init.message());
  }
  mesh.geometryFingerprint_ = baked->geometry;
  return Result<NavMesh>(std::move(mesh));
}

Status NavMesh::Save(const std::filesystem::path& path) const {
  return WriteNavMeshFile(path, settings_, geometryFingerprint_, tile_);
}

// tile_ must not be resized after this, as the mesh keeps pointers into its buffer. On failure the
// object is left half set up, and Build and Load discard it.
Status NavMesh::Init(std::vector<unsigned char> tile, const NavMeshBuildSettings& settings) {
  settings_ = settings;
  tile_ = std::move(tile);
  mesh_.reset(dtAllocNavMesh());
  query_.reset(dtAllocNavMeshQuery());
  if (!mesh_ || !query_) return Status::Error("Detour is out of memory");
  // Detour's init looks at the magic and version, then turns the header's counts into pointers
  // into the buffer, so the bytes are checked before it sees them.
  if (Status valid = CheckTileData(tile_); !valid) return valid;
  // The mesh links its polygons inside tile_, which this object keeps (flag 0: Detour
  // does not free it).
  if (dtStatusFailed(mesh_->init(tile_.data(), static_cast<int>(tile_.size()), 0))) {
    return Status::Error("Detour refused the mesh data (wrong magic or version)");
  }
  if (dtStatusFailed(query_->init(mesh_.get(), kQueryNodes))) return Status::Error("Detour is out of memory");
  FindIslands();
  return Status::Ok();
}

int NavMesh::polygonCount() const {
  // The const reference selects dtNavMesh's public getTile; the non-const overload is private.
  const dtNavMesh& mesh = *mesh_;
  return mesh.getTile(0)->header->polyCount;
}

// Flood fill over polygon links, one island number per unvisited seed. Five polygons linked 0-1,
// 1-2 and 3-4 give islands_ = {0, 0, 0, 1, 1}. It needs the links made by mesh_->init, and indexes
// by polygon alone because the mesh has one tile.
void NavMesh::FindIslands() {
  const dtNavMesh& mesh = *mesh_;
  const dtMeshTile* tile = mesh.getTile(0);
  constexpr std::uint32_t kUnvisited = UINT32_MAX;
  islands_.assign(static_cast<std::size_t>(tile->header->polyCount), kUnvisited);
  std::vector<std::uint32_t> open;
  std::uint32_t next = 0;
  for (std::size_t seed = 0; seed < islands_.size(); ++seed) {
    if (islands_[seed] != kUnvisited) continue;
    islands_[seed] = next;
    open.push_back(static_cast<std::uint32_t>(seed));
    while (!open.empty()) {
      std::uint32_t polygon = open.back();
      open.pop_back();
      for (unsigned int link = tile->polys[polygon].firstLink; link != DT_NULL_LINK; link = tile->links[link].next) {
        std::uint32_t neighbour = mesh.decodePolyIdPoly(tile->links[link].ref);
        if (islands_[neighbour] != kUnvisited) continue;
        // Numbered when pushed, not when popped, so a polygon reached from two sides enters the
        // stack once.
        islands_[neighbour] = next;
        open.push_back(neighbour);
      }
    }
    ++next;
  }
}

// Expects a real reference: 0 would decode to polygon 0 and return its island, so callers test for
// 0 first.
std::uint32_t NavMesh::IslandOf(std::uint32_t polygon) const { return islands_[mesh_->decodePolyIdPoly(polygon)]; }

// Half extents: the defaults reach 1 m sideways and 2 m up and down from the point.
Vector3 NavMesh::AgentExtents() const {
  return {settings_.agentRadius * 2, settings_.agentHeight, settings_.agentRadius * 2};
}

// queryPolygons picks polygons by their bounding boxes, so the point found may lie outside the
// search box; callers with a distance limit measure again. When nothing matches, 0 comes back and
// *nearest is left as it was.
std::uint32_t NavMesh::Nearest(Vector3 point, Vector3 halfExtents, std::uint32_t island, Vector3* nearest) const {
  const float center[3] = {point.x, point.y, point.z};
  const float extents[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
  NearestPolygon search(*mesh_, *query_, center, islands_, island);
  query_->queryPolygons(center, extents, &DefaultFilter(), &search);
  if (search.best != 0 && nearest) *nearest = FromDetour(search.bestPoint);
  return search.best;
}

std::optional<Vector3> NavMesh::SamplePosition(Vector3 point, float maxDistance) const {
  Vector3 nearest;
  // Written as a negation so that NaN is refused along with negative distances; 0 is allowed.
  if (!(maxDistance >= 0) || !Nearest(point, Vector3(maxDistance), kAnyIsland, &nearest)) return std::nullopt;
  // The search box is a cube whose corners lie 1.73 times maxDistance away: for 2 m, up to 3.46 m.
  if (Distance(point, nearest) > maxDistance) return std::nullopt;
  return nearest;
}

std::optional<Vector3> NavMesh::NearestReachable(Vector3 from, Vector3 point, float maxDistance) const {
  std::uint32_t start = Nearest(from, AgentExtents(), kAnyIsland, nullptr);
  Vector3 nearest;
  // The order of the tests matters: IslandOf needs a start that was found. Restricting the search
  // to its island finds the closest reachable polygon even when a nearer one lies on another
  // island.
  if (!start || !(maxDistance >= 0) || !Nearest(point, Vector3(maxDistance), IslandOf(start), &nearest)) {
    return std::nullopt;
  }
  if (Distance(point, nearest) > maxDistance) return std::nullopt;
  return nearest;
}

std::optional<Vector3> NavMesh::MoveAlongSurface(Vector3 from, Vector3 to) const {
  Vector3 start;
  const std::uint32_t startRef = Nearest(from, AgentExtents(), kAnyIsland, &start);
  if (!startRef) return std::nullopt;
  const float startPoint[3] = {start.x, start.y, start.z};
  // The target's own height is dropped: the step is horizontal, and the mesh decides how high it
  // ends.
  const float endPoint[3] = {to.x, start.y, to.z};
  float reached[3];
  constexpr int kMaxVisited = 16;
  dtPolyRef visited[kMaxVisited];
  int visitedCount = 0;
  // A failed move leaves the walker in place, snapped onto the mesh, instead of returning none.
  if (!dtStatusSucceed(query_->moveAlongSurface(startRef, startPoint, endPoint, &DefaultFilter(), reached, visited,
                                                &visitedCount, kMaxVisited)) ||
      visitedCount == 0) {
    return start;
  }
  float height = reached[1];
  // moveAlongSurface does not follow the surface's height, so it is read from the last polygon
  // visited; if that fails, the height the move gave stands.
  if (dtStatusSucceed(query_->getPolyHeight(visited[visitedCount - 1], reached, &height))) reached[1] = height;
  return FromDetour(reached);
}

// Searches twice: findPath gives a corridor of polygons, and findStraightPath pulls a line taut
// through it to get the corners.
Result<std::vector<Vector3>> NavMesh::FindPath(Vector3 from, Vector3 to) const {
  using PathResult = Result<std::vector<Vector3>>;
  Vector3 start;
  std::uint32_t startRef = Nearest(from, AgentExtents(), kAnyIsland, &start);
  if (!startRef) return PathResult::Error("navigation path: the start " + Format(from) + " is off the mesh");
  Vector3 end;
  std::uint32_t endRef = Nearest(to, AgentExtents(), kAnyIsland, &end);
  if (!endRef) return PathResult::Error("navigation path: the end " + Format(to) + " is off the mesh");

  dtPolyRef path[kMaxPathPolygons];
  int pathCount = 0;
  float startPoint[3] = {start.x, start.y, start.z};
  float endPoint[3] = {end.x, end.y, end.z};
  // The status is not looked at, because running out of nodes or array space still yields a usable
  // beginning of a path; pathCount tells whether there is one. Such a path stops short of endRef
  // and is handled as partial below.
  query_->findPath(startRef, endRef, startPoint, endPoint, &DefaultFilter(), path, &pathCount, kMaxPathPolygons);
  if (pathCount == 0) return PathResult::Error("navigation path: no path from " + Format(from));
  // A partial path (the end is on another island) ends at its last polygon's point
  // nearest to the end.
  if (path[pathCount - 1] != endRef) {
    float reachable[3];
    if (dtStatusSucceed(query_->closestPointOnPoly(path[pathCount - 1], endPoint, reachable, nullptr))) {
      dtVcopy(endPoint, reachable);
    }
  }
  float corners[kMaxPathCorners * 3];
  int cornerCount = 0;
  // When the path has more than kMaxPathCorners corners, the first 256 are returned and the result
  // stops before the end point.
  query_->findStraightPath(startPoint, endPoint, path, pathCount, corners, nullptr, nullptr, &cornerCount,
                           kMaxPathCorners);
  std::vector<Vector3> result;
  result.reserve(static_cast<std::size_t>(cornerCount));
  for (int i = 0; i < cornerCount; ++i) result.push_back(FromDetour(corners + 3 * i));
  return result;
}

}  // namespace nf
