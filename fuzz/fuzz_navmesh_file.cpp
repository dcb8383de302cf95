// Fuzzes the baked navigation-mesh file and the tile data behind its header. The input's
// size field and checksum are mended before the file is written, so the fuzzer reaches
// past them into the tile data that Detour reads (a file made by another build or by hand
// passes a checksum as easily); the mesh that loads is then queried once.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_file.h"

namespace {

std::uint64_t Fnv1a(const unsigned char* data, std::size_t size) {
  std::uint64_t hash = 14695981039346656037ull;
  for (std::size_t i = 0; i < size; ++i) {
    hash ^= data[i];
    hash *= 1099511628211ull;
  }
  return hash;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("nightfort-fuzz-navmesh-" + std::to_string(getpid()));
  std::vector<unsigned char> bytes(data, data + size);
  if (bytes.size() >= nf::kNavMeshFileHeaderSize) {
    const auto tileSize = static_cast<std::uint32_t>(bytes.size() - nf::kNavMeshFileHeaderSize);
    const std::uint64_t checksum = Fnv1a(bytes.data() + nf::kNavMeshFileHeaderSize, tileSize);
    std::memcpy(bytes.data() + 12, &tileSize, sizeof tileSize);
    std::memcpy(bytes.data() + 16, &checksum, sizeof checksum);
  }
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  nf::Result<nf::NavMesh> mesh = nf::NavMesh::Load(path);
  if (mesh) (void)mesh->polygonCount();
  return 0;
}
