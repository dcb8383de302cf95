/*
 * Validates a block of tile bytes in stages, each relying on the one before. The header's counts
 * are bounded first, then used to compute where each section starts, and the sum must equal the
 * block's size. Only then are vertices, polygons, detail triangles and bounding-volume nodes read,
 * because the helpers that read them do no bounds checks. The first problem found ends the check
 * with a message, and the bytes are never modified.
 */
#include "engine/navigation/nav_tile_check.h"

#include <DetourNavMesh.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>

namespace nf {
namespace {

// Counts beyond this are not a level's mesh; they also keep the sizes below far from overflow.
constexpr int kMostElements = 1 << 20;

// Rounds up to a multiple of 4: 5 becomes 8, while 0 and 8 stay as they are.
std::size_t Align4(std::size_t bytes) { return (bytes + 3) & ~std::size_t{3}; }

// Element `index` of an array of T that starts at byte `offset`, copied out (the bytes need
// not be aligned for T).
template <class T>
T ElementAt(std::span<const unsigned char> data, std::size_t offset, int index) {
  T value;
  std::memcpy(&value, data.data() + offset + sizeof(T) * static_cast<std::size_t>(index), sizeof(T));
  return value;
}

// The caller guarantees that the range lies inside data. Zero floats count as finite.
bool AllFinite(std::span<const unsigned char> data, std::size_t offset, std::size_t floats) {
  for (std::size_t i = 0; i < floats; ++i) {
    float value;
    std::memcpy(&value, data.data() + offset + i * sizeof(float), sizeof value);
    if (!std::isfinite(value)) return false;
  }
  return true;
}

}  // namespace

Status CheckTileData(std::span<const unsigned char> data) {
  if (data.size() < sizeof(dtMeshHeader)) return Status::Error("the tile is shorter than its header");
  dtMeshHeader header;
  // Copied out rather than cast, since a byte span need not be aligned for dtMeshHeader.
  std::memcpy(&header, data.data(), sizeof header);
  if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION) {
    return Status::Error("the tile has another magic or version than this build's Detour");
  }
  const int counts[] = {header.polyCount,       header.vertCount,      header.maxLinkCount, header.detailMeshCount,
                        header.detailVertCount, header.detailTriCount, header.bvNodeCount,  header.offMeshConCount};
  // Negative counts must go before the casts to size_t below, which would turn them into huge
  // sizes.
  for (int count : counts) {
    if (count < 0 || count > kMostElements) return Status::Error("the tile has a count of " + std::to_string(count));
  }
  // With no off-mesh connections, their base index falls right after the last ground polygon,
  // hence the comparison with polyCount.
  if (header.offMeshConCount != 0 || header.offMeshBase != header.polyCount) {
    return Status::Error("the tile has off-mesh connections, which the bake never makes");
  }
  // The polygon loop uses one index for both arrays, so they must be equally long.
  if (header.detailMeshCount != header.polyCount) {
    return Status::Error("the tile has " + std::to_string(header.detailMeshCount) + " detail meshes for " +
                         std::to_string(header.polyCount) + " polygons");
  }
  const float bounds[] = {header.bmin[0], header.bmin[1], header.bmin[2], header.bmax[0],
                          header.bmax[1], header.bmax[2], header.bvQuantFactor};
  for (float value : bounds) {
    if (!std::isfinite(value)) return Status::Error("the tile's bounds are not finite");
  }

  // The sections in the order Detour lays them out, each padded to 4 bytes.
  const std::size_t verts = Align4(sizeof(dtMeshHeader));
  // Each offset is the previous one plus that section's padded size; 5 vertices take 5 * 12 = 60
  // bytes. A change in the order would make every later section read from the wrong place.
  const std::size_t polys = verts + Align4(sizeof(float) * 3 * static_cast<std::size_t>(header.vertCount));
  const std::size_t links = polys + Align4(sizeof(dtPoly) * static_cast<std::size_t>(header.polyCount));
  const std::size_t details = links + Align4(sizeof(dtLink) * static_cast<std::size_t>(header.maxLinkCount));
  const std::size_t detailVerts =
      details + Align4(sizeof(dtPolyDetail) * static_cast<std::size_t>(header.detailMeshCount));
  const std::size_t detailTris =
      detailVerts + Align4(sizeof(float) * 3 * static_cast<std::size_t>(header.detailVertCount));
  const std::size_t bvTree = detailTris + Align4(4 * static_cast<std::size_t>(header.detailTriCount));
  const std::size_t end = bvTree + Align4(sizeof(dtBVNode) * static_cast<std::size_t>(header.bvNodeCount));
  // Equality, not just a fit, is required. From here on an index below its count is also inside
  // data.
  if (end != data.size()) {
    return Status::Error("the tile's counts add up to " + std::to_string(end) + " bytes, the tile has " +
                         std::to_string(data.size()));
  }
  if (!AllFinite(data, verts, 3 * static_cast<std::size_t>(header.vertCount)) ||
      !AllFinite(data, detailVerts, 3 * static_cast<std::size_t>(header.detailVertCount))) {
    return Status::Error("the tile has vertices that are not finite");
  }

  for (int p = 0; p < header.polyCount; ++p) {
    const auto poly = ElementAt<dtPoly>(data, polys, p);
    const std::string which = "polygon " + std::to_string(p);
    // The upper limit keeps the loop below inside the fixed-size verts and neis arrays of dtPoly.
    if (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON || poly.getType() != DT_POLYTYPE_GROUND) {
      return Status::Error(which + " has " + std::to_string(poly.vertCount) + " vertices or another type");
    }
    for (int v = 0; v < poly.vertCount; ++v) {
      if (poly.verts[v] >= header.vertCount) {
        return Status::Error(which + " names vertex " + std::to_string(poly.verts[v]) + " of " +
                             std::to_string(header.vertCount));
      }
      // Detour stores a neighbour as its index plus one, with 0 for none. With 10 polygons, 10
      // means polygon 9 and passes, while 11 is refused. Values with DT_EXT_LINK set mark a tile
      // border, not a polygon of this tile, and are skipped.
      const unsigned short neighbour = poly.neis[v];
      if ((neighbour & DT_EXT_LINK) == 0 && neighbour > header.polyCount) {
        return Status::Error(which + " names neighbour " + std::to_string(neighbour - 1) + " of " +
                             std::to_string(header.polyCount));
      }
    }
    const auto detail = ElementAt<dtPolyDetail>(data, details, p);
    // Widened before adding, so that with a 64-bit size_t a base near the 32-bit limit cannot wrap
    // round to a small sum.
    if (static_cast<std::size_t>(detail.vertBase) + detail.vertCount > static_cast<std::size_t>(header.detailVertCount) ||
        static_cast<std::size_t>(detail.triBase) + detail.triCount > static_cast<std::size_t>(header.detailTriCount)) {
      return Status::Error(which + "'s detail mesh lies outside the detail arrays");
    }
    for (int t = 0; t < detail.triCount; ++t) {
      // A detail triangle takes 4 bytes: three corners and a flags byte, which is not an index and
      // is not checked.
      const std::size_t triangle = detailTris + 4 * (static_cast<std::size_t>(detail.triBase) + static_cast<std::size_t>(t));
      for (int corner = 0; corner < 3; ++corner) {
        // Low numbers name the polygon's own vertices and the rest its detail vertices. With 4 and
        // 2 of them, corners 0 to 5 pass and 6 is refused.
        if (data[triangle + static_cast<std::size_t>(corner)] >= poly.vertCount + detail.vertCount) {
          return Status::Error(which + "'s detail triangle " + std::to_string(t) + " names a vertex it does not have");
        }
      }
    }
  }
  for (int n = 0; n < header.bvNodeCount; ++n) {
    const auto node = ElementAt<dtBVNode>(data, bvTree, n);
    // In Detour a leaf holds a polygon index, and an inner node the negated number of nodes to
    // skip. With 10 polygons and 19 nodes, 9 and -19 pass while 10 and -20 are refused. Widening
    // first lets even the smallest int be negated without overflow.
    if (node.i >= header.polyCount || -static_cast<long long>(node.i) > header.bvNodeCount) {
      return Status::Error("bounding-volume node " + std::to_string(n) + " names " + std::to_string(node.i));
    }
  }
  return Status::Ok();
}

}  // namespace nf
