/*
 * Turns a baked mesh into one flat byte layout and back. The writer appends the header fields in
 * sequence, while the reader picks them out at fixed offsets, so both must change together with
 * the version and header size constants. Reading checks the length, magic, version and declared
 * size before it loads the mesh data, then compares the checksum. Failures come back as a Status
 * or Result whose text starts with Where(path).
 */
#include "engine/navigation/nav_mesh_file.h"

#include <bit>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace nf {
namespace {

static_assert(std::endian::native == std::endian::little, "the baked file is written in host byte order");

constexpr char kMagic[8] = {'N', 'F', 'N', 'A', 'V', 'M', 'S', 'H'};

// XORs before it multiplies, which is the FNV-1a order; the product is meant to wrap modulo 2^64.
// An empty span gives the starting value.
std::uint64_t Checksum(std::span<const unsigned char> bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char byte : bytes) {
    hash ^= byte;
    hash *= 1099511628211ull;
  }
  return hash;
}

// T is deduced, so the argument's type sets how many bytes are written. T must be trivially
// copyable.
template <class T>
void Put(std::vector<unsigned char>& out, T value) {
  unsigned char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  out.insert(out.end(), bytes, bytes + sizeof(T));
}

// Does no bounds check: offset + sizeof(T) must lie within `in`.
template <class T>
T Get(const std::vector<unsigned char>& in, std::size_t offset) {
  T value;
  std::memcpy(&value, in.data() + offset, sizeof(T));
  return value;
}

std::string Where(const std::filesystem::path& path) { return "navigation mesh " + path.string() + ": "; }

}  // namespace

Status WriteNavMeshFile(const std::filesystem::path& path, const NavMeshBuildSettings& settings,
                        std::uint64_t geometry, std::span<const unsigned char> tile) {
  std::vector<unsigned char> header(std::begin(kMagic), std::end(kMagic));
  Put(header, kNavMeshFileVersion);
  // Without the cast a 64-bit size_t would take 8 bytes and push the checksum from offset 16 to
  // 20.
  Put(header, static_cast<std::uint32_t>(tile.size()));
  Put(header, Checksum(tile));
  for (float value : {settings.agentRadius, settings.agentHeight, settings.maxClimb, settings.maxSlope,
                      settings.cellSize, settings.cellHeight}) {
    Put(header, value);
  }
  Put(header, geometry);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
  file.write(reinterpret_cast<const char*>(tile.data()), static_cast<std::streamsize>(tile.size()));
  file.close();
  // Streams keep their failure state, so this one test covers the open, both writes and the flush
  // done by close.
  if (!file) return Status::Error(Where(path) + "cannot be written");
  return Status::Ok();
}

Result<BakedNavMesh> ReadNavMeshFile(const std::filesystem::path& path) {
  // Opening at the end lets tellg give the file's length; the seek then returns to the header.
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) return Result<BakedNavMesh>::Error(Where(path) + "cannot be opened");
  auto fileSize = static_cast<std::size_t>(file.tellg());
  file.seekg(0);

  if (fileSize < kNavMeshFileHeaderSize) {
    return Result<BakedNavMesh>::Error(Where(path) + "is " + std::to_string(fileSize) + " bytes, shorter than the " +
                                       std::to_string(kNavMeshFileHeaderSize) + "-byte header");
  }
  std::vector<unsigned char> header(kNavMeshFileHeaderSize);
  file.read(reinterpret_cast<char*>(header.data()), static_cast<std::streamsize>(header.size()));
  if (!file) return Result<BakedNavMesh>::Error(Where(path) + "cannot be read");
  if (std::memcmp(header.data(), kMagic, sizeof kMagic) != 0) {
    return Result<BakedNavMesh>::Error(Where(path) + "is not a baked navigation mesh (no NFNAVMSH header)");
  }
  auto version = Get<std::uint32_t>(header, 8);
  if (version != kNavMeshFileVersion) {
    return Result<BakedNavMesh>::Error(Where(path) + "has format version " + std::to_string(version) +
                                       ", this build reads version " + std::to_string(kNavMeshFileVersion) +
                                       "; bake it again");
  }
  auto size = Get<std::uint32_t>(header, 12);
  // fileSize is at least 56 here, so the subtraction cannot wrap. The match must be exact: 1000
  // declared bytes need a file of 1056. It also bounds the resize below by the file's length.
  if (size != fileSize - kNavMeshFileHeaderSize) {
    return Result<BakedNavMesh>::Error(Where(path) + "declares " + std::to_string(size) +
                                       " bytes of mesh data but holds " +
                                       std::to_string(fileSize - kNavMeshFileHeaderSize));
  }

  BakedNavMesh baked;
  baked.tile.resize(size);
  file.read(reinterpret_cast<char*>(baked.tile.data()), static_cast<std::streamsize>(size));
  if (!file) return Result<BakedNavMesh>::Error(Where(path) + "cannot be read");
  if (Get<std::uint64_t>(header, 16) != Checksum(baked.tile)) {
    return Result<BakedNavMesh>::Error(Where(path) + "fails its checksum (the file is damaged); bake it again");
  }
  // The order must match the writer's list. The sixth float starts at 24 + 4 * 5 = 44 and ends at
  // 48, where the geometry fingerprint begins.
  float* fields[] = {&baked.settings.agentRadius, &baked.settings.agentHeight, &baked.settings.maxClimb,
                     &baked.settings.maxSlope,    &baked.settings.cellSize,    &baked.settings.cellHeight};
  for (std::size_t i = 0; i < std::size(fields); ++i) *fields[i] = Get<float>(header, 24 + 4 * i);
  baked.geometry = Get<std::uint64_t>(header, 48);
  return baked;
}

}  // namespace nf
