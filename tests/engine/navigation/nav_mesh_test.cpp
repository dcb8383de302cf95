#include "engine/navigation/nav_mesh.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/navigation/nav_mesh_file.h"
#include "tests/engine/navigation/nav_fixture.h"

namespace nf::test {
namespace {

namespace fs = std::filesystem;

// Whether the segment from a to b crosses the box's footprint (sampled every 5 cm).
bool CrossesFootprint(Vector3 a, Vector3 b, Vector3 center, Vector3 size) {
  int samples = static_cast<int>(Distance(a, b) / 0.05f) + 1;
  for (int i = 0; i <= samples; ++i) {
    if (FootprintDistance(Lerp(a, b, static_cast<float>(i) / static_cast<float>(samples)), center, size) == 0) {
      return true;
    }
  }
  return false;
}

TEST(NavMesh, APathGoesAroundTheWallFromStartToGoal) {
  NavMesh mesh = FixtureMesh();
  Result<std::vector<Vector3>> path = mesh.FindPath(kStart, kGoal);
  ASSERT_TRUE(path.ok()) << path.message();
  ASSERT_GE(path->size(), 3u) << "at least one corner at the end of the wall";
  EXPECT_NEAR(Distance(path->front(), kStart), 0, 0.05f);
  EXPECT_NEAR(Distance(path->back(), kGoal), 0, 0.05f);
  float length = 0;
  for (std::size_t i = 1; i < path->size(); ++i) {
    EXPECT_FALSE(CrossesFootprint((*path)[i - 1], (*path)[i], kWallCenter, kWallSize)) << "segment " << i;
    length += Distance((*path)[i - 1], (*path)[i]);
  }
  // Around one end of the wall, 0.4 m clear of it: about 2 × √(4.4² + 6²).
  EXPECT_NEAR(length, 2 * std::sqrt(4.4f * 4.4f + 6.0f * 6.0f), 0.5f);
}

TEST(NavMesh, SamplingAndReachabilityFindTheNearestPoint) {
  NavMesh mesh = FixtureMesh();
  std::optional<Vector3> onFloor = mesh.SamplePosition({2, 0.5f, -6}, 1);
  ASSERT_TRUE(onFloor.has_value());
  EXPECT_NEAR(Distance(*onFloor, {2, 0, -6}), 0, 0.05f);
  EXPECT_FALSE(mesh.SamplePosition({0, 0, 0}, 0.5f).has_value()) << "inside the wall's footprint";

  // Above the crate: its top is mesh, but no agent on the floor can get up there.
  Vector3 overCrate{6, 1.6f, 6};
  std::optional<Vector3> top = mesh.SamplePosition(overCrate, 1);
  ASSERT_TRUE(top.has_value());
  EXPECT_NEAR(top->y, 1.5f, 0.1f);
  std::optional<Vector3> reachable = mesh.NearestReachable(kStart, overCrate, 5);
  ASSERT_TRUE(reachable.has_value());
  EXPECT_NEAR(reachable->y, 0, 0.1f);
  // Recast keeps the agent radius from the crate, less its outline simplification.
  EXPECT_GT(FootprintDistance(*reachable, kCrateCenter, kCrateSize), 0.25f);
  EXPECT_LT(Distance(*reachable, overCrate), 3.0f) << "the floor beside the crate";
}

TEST(NavMesh, AStepAlongTheSurfaceSlidesAlongWallsAndStaysOnTheFloor) {
  NavMesh mesh = FixtureMesh();
  // Open floor: the step is taken as asked, at the floor's height.
  std::optional<Vector3> open = mesh.MoveAlongSurface({3, 0, -6}, {3.5f, 0.7f, -5.5f});
  ASSERT_TRUE(open.has_value());
  EXPECT_NEAR(Distance(*open, {3.5f, 0, -5.5f}), 0, 0.05f);
  // Straight into the wall, slanting: stopped at its face, slid along it, never through.
  std::optional<Vector3> blocked = mesh.MoveAlongSurface({1, 0, -1.2f}, {2, 0, 1.5f});
  ASSERT_TRUE(blocked.has_value());
  EXPECT_LT(blocked->z, -0.5f) << "stays on the near side of the wall";
  EXPECT_GT(blocked->x, 1.5f) << "slides along it";
  EXPECT_GT(FootprintDistance(*blocked, kWallCenter, kWallSize), 0.25f);
  // Off the floor's edge: held at the edge.
  std::optional<Vector3> edge = mesh.MoveAlongSurface({9, 0, -6}, {12, 0, -6});
  ASSERT_TRUE(edge.has_value());
  EXPECT_LT(edge->x, 10.0f);
  // A walker far from the mesh gets no answer, so its own rule applies.
  EXPECT_FALSE(mesh.MoveAlongSurface({40, 0, 40}, {41, 0, 40}).has_value());
}

TEST(NavMesh, BadSettingsAndGeometryAreRefusedNamingTheField) {
  NavMeshBuildSettings noRadius = FixtureSettings();
  noRadius.agentRadius = 0;
  NavMeshBuildSettings vertical = FixtureSettings();
  vertical.maxSlope = 90;
  NavGeometry outOfRange = FixtureGeometry();
  outOfRange.indices[4] = 9999;
  NavGeometry steep;  // a ramp rising 60 degrees: nothing to walk on
  steep.vertices = {{0, 0, 0}, {4, 0, 0}, {4, 6.93f, 4}, {0, 6.93f, 4}};
  steep.indices = {0, 3, 2, 0, 2, 1};
  struct Case {
    const char* name;
    NavGeometry geometry;
    NavMeshBuildSettings settings;
    const char* fragment;
  };
  const Case cases[] = {
      {"no radius", FixtureGeometry(), noRadius, "agentRadius"},
      {"vertical slope", FixtureGeometry(), vertical, "maxSlope"},
      {"index out of range", outOfRange, FixtureSettings(), "index 4 is 9999"},
      {"nothing at all", NavGeometry{}, FixtureSettings(), "0 vertices"},
      {"too steep to walk", steep, FixtureSettings(), "nothing in the geometry is walkable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Result<NavMesh> mesh = NavMesh::Build(c.geometry, c.settings);
    ASSERT_FALSE(mesh.ok());
    EXPECT_NE(mesh.message().find(c.fragment), std::string::npos) << mesh.message();
  }
}

class BakedFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("nightfort_navmesh_" + std::to_string(getpid()) + "_" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::vector<char> Read(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }
  void Write(const fs::path& path, const std::vector<char>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  fs::path dir_;
};

TEST_F(BakedFile, ASavedMeshLoadsBackTheSame) {
  NavMesh built = FixtureMesh();
  fs::path path = dir_ / "level.navmesh";
  ASSERT_TRUE(built.Save(path).ok());
  Result<NavMesh> loaded = NavMesh::Load(path);
  ASSERT_TRUE(loaded.ok()) << loaded.message();
  EXPECT_EQ(loaded->polygonCount(), built.polygonCount());
  EXPECT_EQ(loaded->geometryFingerprint(), Fingerprint(FixtureGeometry())) << "it remembers what it was baked from";
  EXPECT_EQ(loaded->settings().agentRadius, FixtureSettings().agentRadius);
  EXPECT_EQ(loaded->settings().agentHeight, FixtureSettings().agentHeight);
  Result<std::vector<Vector3>> builtPath = built.FindPath(kStart, kGoal);
  Result<std::vector<Vector3>> loadedPath = loaded->FindPath(kStart, kGoal);
  ASSERT_TRUE(builtPath.ok() && loadedPath.ok());
  EXPECT_EQ(*loadedPath, *builtPath);
}

TEST_F(BakedFile, ADamagedOrForeignFileIsRefusedNamingIt) {
  fs::path good = dir_ / "good.navmesh";
  ASSERT_TRUE(FixtureMesh().Save(good).ok());
  const std::vector<char> bytes = Read(good);
  struct Case {
    const char* name;
    std::function<void(std::vector<char>&)> damage;
    const char* fragment;
  };
  const Case cases[] = {
      {"shorter than the header", [](std::vector<char>& b) { b.resize(20); }, "shorter than the 56-byte header"},
      {"another format", [](std::vector<char>& b) { b[0] = 'X'; }, "not a baked navigation mesh"},
      {"another version", [](std::vector<char>& b) { b[8] = 9; }, "format version 9"},
      {"cut short", [](std::vector<char>& b) { b.resize(b.size() > 10 ? b.size() - 10 : 0); }, "but holds"},
      {"a flipped byte", [](std::vector<char>& b) { b[b.size() / 2] ^= 0x40; }, "checksum"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<char> damaged = bytes;
    c.damage(damaged);
    fs::path path = dir_ / "damaged.navmesh";
    Write(path, damaged);
    Result<NavMesh> mesh = NavMesh::Load(path);
    ASSERT_FALSE(mesh.ok());
    EXPECT_NE(mesh.message().find(path.string()), std::string::npos) << mesh.message();
    EXPECT_NE(mesh.message().find(c.fragment), std::string::npos) << mesh.message();
  }
  Result<NavMesh> missing = NavMesh::Load(dir_ / "missing.navmesh");
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.message().find("missing.navmesh"), std::string::npos);
}

// Detour follows every index of its tile data, so a file that passes its checksum but
// whose tile lies (made by hand or by another build: here a tile mended after the fact,
// as a fuzzer found) must be refused before Detour reads it out of bounds.
TEST_F(BakedFile, ATileWhoseCountsOrIndicesLieIsRefusedBeforeDetourReadsIt) {
  fs::path good = dir_ / "good.navmesh";
  ASSERT_TRUE(FixtureMesh().Save(good).ok());
  Result<BakedNavMesh> baked = ReadNavMeshFile(good);
  ASSERT_TRUE(baked.ok()) << baked.message();
  // dtMeshHeader: magic, version, x, y, layer, userId, then polyCount, vertCount and
  // maxLinkCount at bytes 24, 28 and 32; 100 bytes in all.
  constexpr std::size_t kVertCount = 28, kMaxLinkCount = 32, kHeaderBytes = 100;
  struct Case {
    const char* name;
    std::function<void(std::vector<unsigned char>&)> lie;
    const char* fragment;
  };
  const Case cases[] = {
      {"more links than bytes", [](std::vector<unsigned char>& t) { t[kMaxLinkCount + 1] ^= 0x01; }, "add up to"},
      {"a negative count", [](std::vector<unsigned char>& t) { t[kVertCount + 3] = 0x80; }, "count of"},
      {"a polygon naming a vertex it has not",
       [](std::vector<unsigned char>& t) {
         const std::size_t vertCount = t[kVertCount] | (t[kVertCount + 1] << 8);
         const std::size_t firstPolygon = kHeaderBytes + 12 * vertCount;  // after the vertices
         t[firstPolygon + 4] = 0xff;  // dtPoly: firstLink (4 bytes), then verts[0]
         t[firstPolygon + 5] = 0x7f;
       },
       "names vertex"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<unsigned char> tile = baked->tile;
    c.lie(tile);
    fs::path path = dir_ / "lying.navmesh";
    ASSERT_TRUE(WriteNavMeshFile(path, baked->settings, baked->geometry, tile).ok());
    Result<NavMesh> mesh = NavMesh::Load(path);
    ASSERT_FALSE(mesh.ok());
    EXPECT_NE(mesh.message().find(path.string()), std::string::npos) << mesh.message();
    EXPECT_NE(mesh.message().find(c.fragment), std::string::npos) << mesh.message();
  }
}

}  // namespace
}  // namespace nf::test
