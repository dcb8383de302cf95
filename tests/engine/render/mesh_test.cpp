/*
 * Checks the built-in meshes, the mesh generators, the bookkeeping of Mesh and the JSON mesh
 * reader. A table of shapes drives two parameterized tests, for bounds and for winding. Further
 * tests ask DetailFor for coarser versions and follow those versions and the content ids through
 * copies, moves and edits. The JSON tests build one good triangle and then feed in broken
 * documents, whose errors must name both the file and the field.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <nlohmann/json.hpp>

#include "engine/render/mesh_generators.h"

namespace nf {
namespace {

struct ShapeCase {
  const char* name;
  Vector3 size;  // expected bounds size
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class BuiltinMeshes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(BuiltinMeshes, HaveTheirUnitSizeCentredOnTheOrigin) {
  std::shared_ptr<const Mesh> mesh = BuiltinMesh(GetParam().name);
  ASSERT_NE(mesh, nullptr);
  EXPECT_NEAR(mesh->bounds().center.x, 0, 1e-5f);
  EXPECT_NEAR(mesh->bounds().center.y, 0, 1e-5f);
  EXPECT_NEAR(mesh->bounds().center.z, 0, 1e-5f);
  Vector3 size = mesh->bounds().size();
  for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(size[axis], GetParam().size[axis], 1e-4f) << "axis " << axis;
}

TEST_P(BuiltinMeshes, WindTrianglesClockwiseSeenFromOutside) {
  // Clockwise front faces make (b - a) x (c - a) point out of the surface, the same way
  // as the vertex normals and away from the centre of these convex shapes.
  std::shared_ptr<const Mesh> mesh = BuiltinMesh(GetParam().name);
  ASSERT_NE(mesh, nullptr);
  const auto& v = mesh->vertices();
  const auto& idx = mesh->indices();
  ASSERT_FALSE(idx.empty());
  // The loop below takes three indices at a time, so a leftover index would make it read past the
  // end.
  ASSERT_EQ(idx.size() % 3, 0u);
  for (std::size_t i = 0; i < idx.size(); i += 3) {
    Vector3 a = v[idx[i]].position;
    Vector3 b = v[idx[i + 1]].position;
    Vector3 c = v[idx[i + 2]].position;
    Vector3 face = Normalized(Cross(b - a, c - a));
    Vector3 normals = v[idx[i]].normal + v[idx[i + 1]].normal + v[idx[i + 2]].normal;
    // The sum of the vertex normals only has to lie on the same side as the face, so smoothly
    // shaded shapes pass although their normals differ from the face's.
    ASSERT_GT(Dot(face, normals), 0) << "triangle " << i / 3;
    Vector3 centre = (a + b + c) / 3.0f;
    // Plane and Quad are flat and centred on the origin, so a triangle's centre lies in its own
    // plane and the dot product would be about 0, never clearly positive.
    if (std::string(GetParam().name) != "Plane" && std::string(GetParam().name) != "Quad") {
      ASSERT_GT(Dot(face, centre), 0) << "triangle " << i / 3;
    }
  }
  for (const Vertex& vertex : v) ASSERT_NEAR(Magnitude(vertex.normal), 1, 1e-4f);
}

// The last argument names each test after its shape. GoogleTest allows only letters, digits and
// underscores there, which these names keep to.
INSTANTIATE_TEST_SUITE_P(Shapes, BuiltinMeshes,
                         ::testing::Values(ShapeCase{"Cube", {1, 1, 1}}, ShapeCase{"Sphere", {1, 1, 1}},
                                           ShapeCase{"Capsule", {1, 2, 1}}, ShapeCase{"Cylinder", {1, 2, 1}},
                                           ShapeCase{"Cone", {1, 1, 1}}, ShapeCase{"Plane", {10, 0, 10}},
                                           ShapeCase{"Quad", {1, 1, 0}}),
                         [](const auto& shape) { return std::string(shape.param.name); });

TEST(BuiltinMesh, RoundShapesGetCoarserWithTheSameBoundsAsTheyLookSmaller) {
  for (const char* name : {"Sphere", "Capsule", "Cylinder", "Cone"}) {
    SCOPED_TRACE(name);
    std::shared_ptr<const Mesh> fine = BuiltinMesh(name);
    ASSERT_NE(fine, nullptr);
    // The smaller arguments must reach successively coarser versions, told apart by their falling
    // index counts.
    const Mesh& half = fine->DetailFor(0.1f);
    const Mesh& third = fine->DetailFor(0.01f);
    EXPECT_EQ(&fine->DetailFor(1.0f), fine.get());
    EXPECT_EQ(&fine->DetailFor(fine->coarserBelow()), fine.get());  // the threshold itself keeps the detail
    EXPECT_LT(half.indices().size(), fine->indices().size());
    EXPECT_LT(third.indices().size(), half.indices().size());
    for (const Mesh* coarse : {&half, &third}) {
      EXPECT_EQ(coarse->name(), fine->name());
      for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(coarse->bounds().size()[axis], fine->bounds().size()[axis], 1e-4f) << "axis " << axis;
      }
    }
  }
  EXPECT_EQ(BuiltinMesh("Cube")->coarser(), nullptr);
}

TEST(Mesh, ACopyKeepsItsCoarserVersionUntilItsGeometryIsEdited) {
  Mesh sphere = *BuiltinMesh("Sphere");
  ASSERT_NE(sphere.coarser(), nullptr);
  // The coarser version must survive this move as well as the copy above.
  Mesh moved = std::move(sphere);
  EXPECT_NE(moved.coarser(), nullptr);
  // New geometry drops the coarser version, which would still show the old shape. DetailFor then
  // answers the mesh itself, even for 0.
  moved.SetGeometry(MakeBox().vertices(), MakeBox().indices());
  EXPECT_EQ(moved.coarser(), nullptr);
  EXPECT_EQ(&moved.DetailFor(0), &moved);
}

TEST(BuiltinMesh, AnswersNothingForAnUnknownName) { EXPECT_EQ(BuiltinMesh("Teapot"), nullptr); }

TEST(MeshGenerators, ScaleTheirBoundsWithTheirParameters) {
  EXPECT_EQ(MakeBox({2, 4, 6}).bounds().size(), Vector3(2, 4, 6));
  // A radius of 0.25 gives a width of 0.5, and 3 is the full height, caps included.
  Vector3 capsule = MakeCapsule(0.25f, 3).bounds().size();
  EXPECT_NEAR(capsule.x, 0.5f, 1e-4f);
  EXPECT_NEAR(capsule.y, 3, 1e-4f);
}

TEST(Mesh, GetsANewContentIdWhenCopiedOrEdited) {
  Mesh box = MakeBox();
  Mesh copy = box;
  EXPECT_NE(copy.contentId(), box.contentId());
  std::uint64_t before = copy.contentId();
  // Recalculating normals counts as an edit, so the id changes although no position does.
  copy.RecalculateNormals();
  EXPECT_NE(copy.contentId(), before);
  std::uint64_t edited = copy.contentId();
  Mesh moved = std::move(copy);
  // A move carries the id along with the content, unlike the copy above.
  EXPECT_EQ(moved.contentId(), edited);
  // A moved-from mesh is empty by contract, with an id of its own.
  EXPECT_TRUE(copy.vertices().empty());
  EXPECT_NE(copy.contentId(), edited);
}

TEST(MeshFromJson, BuildsATriangleWithComputedNormalsAndBounds) {
  // The normal follows from the order of the corners: (b - a) x (c - a) = (0,1,0) x (1,0,0) =
  // (0,0,-1).
  auto data = nlohmann::json::parse(R"({"name": "ramp", "vertices": [[0,0,0],[0,1,0],[1,0,0]], "triangles": [0,1,2]})");
  Result<Mesh> mesh = MeshFromJson(data, "ramp.json");
  ASSERT_TRUE(mesh.ok()) << mesh.message();
  EXPECT_EQ(mesh->name(), "ramp");
  EXPECT_EQ(mesh->bounds().size(), Vector3(1, 1, 0));
  // Clockwise seen from -Z: the front faces -Z.
  EXPECT_NEAR(mesh->vertices()[0].normal.z, -1, 1e-5f);
}

struct BadMeshCase {
  const char* problem;
  const char* json;
  const char* field;
};

void PrintTo(const BadMeshCase& c, std::ostream* os) { *os << c.problem; }

class MeshFromBadJson : public ::testing::TestWithParam<BadMeshCase> {};

TEST_P(MeshFromBadJson, NamesTheFileAndTheField) {
  Result<Mesh> mesh = MeshFromJson(nlohmann::json::parse(GetParam().json), "props/crate.json");
  ASSERT_FALSE(mesh.ok());
  EXPECT_NE(mesh.message().find("props/crate.json"), std::string::npos) << mesh.message();
  // The field is searched for with its quotes, so the same letters elsewhere in the message do not
  // count.
  EXPECT_NE(mesh.message().find(std::string("\"") + GetParam().field + "\""), std::string::npos) << mesh.message();
}

// Each text must be valid JSON, since the test parses it before the mesh reader sees it, and
// breaks one rule of the mesh format. Index 3 fails, for instance, because three vertices allow
// only 0 to 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, MeshFromBadJson,
    ::testing::Values(BadMeshCase{"no vertices", R"({"triangles": [0,1,2]})", "vertices"},
                      BadMeshCase{"a vertex of two numbers", R"({"vertices": [[0,0],[0,1,0],[1,0,0]], "triangles": [0,1,2]})", "vertices"},
                      BadMeshCase{"a partial triangle", R"({"vertices": [[0,0,0],[0,1,0],[1,0,0]], "triangles": [0,1]})", "triangles"},
                      BadMeshCase{"an index past the vertices", R"({"vertices": [[0,0,0],[0,1,0],[1,0,0]], "triangles": [0,1,3]})", "triangles"},
                      BadMeshCase{"too few uvs", R"({"vertices": [[0,0,0],[0,1,0],[1,0,0]], "triangles": [0,1,2], "uv": [[0,0]]})", "uv"},
                      BadMeshCase{"a number for a name", R"({"name": 4, "vertices": [[0,0,0],[0,1,0],[1,0,0]], "triangles": [0,1,2]})", "name"}));

}  // namespace
}  // namespace nf
