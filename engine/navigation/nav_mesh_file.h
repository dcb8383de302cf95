// The baked navigation mesh file that sits next to a scene: a versioned header (the
// bake settings, the fingerprint of the geometry baked, the size and checksum of the
// mesh data) followed by Detour's tile data. NavMesh::Save and NavMesh::Load use it; every error names the file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "engine/core/status.h"
#include "engine/navigation/nav_mesh_build_settings.h"

namespace nf {

// Layout, little-endian: "NFNAVMSH", u32 version, u32 data size in bytes, u64 FNV-1a
// checksum of the data, the six settings as f32 in declaration order, u64 geometry
// fingerprint, then the data.
inline constexpr std::uint32_t kNavMeshFileVersion = 2;
inline constexpr std::size_t kNavMeshFileHeaderSize = 56;

struct BakedNavMesh {
  NavMeshBuildSettings settings;    // what the mesh was baked with
  std::uint64_t geometry = 0;       // Fingerprint of the geometry it was baked from
  std::vector<unsigned char> tile;  // Detour tile data, as dtCreateNavMeshData made it
};

Status WriteNavMeshFile(const std::filesystem::path& path, const NavMeshBuildSettings& settings,
                        std::uint64_t geometry, std::span<const unsigned char> tile);
Result<BakedNavMesh> ReadNavMeshFile(const std::filesystem::path& path);

}  // namespace nf
