#include "engine/render/mesh_generators.h"

#include <cassert>
#include <cmath>
#include <map>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace nf {
namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kHalfPi = 1.57079632679f;

struct Builder {
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;

  std::uint32_t Add(Vector3 position, Vector3 normal, Vector2 uv) {
    vertices.push_back({position, normal, uv});
    return static_cast<std::uint32_t>(vertices.size() - 1);
  }
  // A triangle given clockwise as seen from its front; slivers of no area are dropped
  // (they arise where a ring of a round shape shrinks to a pole).
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    Vector3 face = Cross(vertices[b].position - vertices[a].position,
                         vertices[c].position - vertices[a].position);
    if (Dot(face, face) <= 1e-12f) return;
    indices.insert(indices.end(), {a, b, c});
  }
  // A four-cornered patch given as bottom-left, top-left, top-right, bottom-right seen
  // from its front, which is clockwise.
  void Quad(std::uint32_t bottomLeft, std::uint32_t topLeft, std::uint32_t topRight,
            std::uint32_t bottomRight) {
    Triangle(bottomLeft, topLeft, topRight);
    Triangle(bottomLeft, topRight, bottomRight);
  }
  Mesh Finish(std::string name) {
    return Mesh(std::move(name), std::move(vertices), std::move(indices));
  }
};

// One face of a box: the outward normal and the face's up direction. Seen from outside,
// right = up x forward with forward = -normal (the left-handed cross product).
void BoxFace(Builder& b, Vector3 half, Vector3 normal, Vector3 up) {
  Vector3 right = Cross(up, -normal);
  Vector3 c = normal * half;
  Vector3 u = right * half;
  Vector3 v = up * half;
  std::uint32_t bl = b.Add(c - u - v, normal, {0, 0});
  std::uint32_t tl = b.Add(c - u + v, normal, {0, 1});
  std::uint32_t tr = b.Add(c + u + v, normal, {1, 1});
  std::uint32_t br = b.Add(c + u - v, normal, {1, 0});
  b.Quad(bl, tl, tr, br);
}

// A ring of a shape of revolution about Y: its radius and height, the outward normal in
// the (radial, up) plane, and the v texture coordinate.
struct Ring {
  float radius;
  float y;
  Vector2 normal;
  float v;
};

// Stitches consecutive rings, bottom to top. The angle θ turns +Z toward +X (positive
// yaw), which runs right to left for a viewer outside, so the columns are mirrored in
// u to keep textures reading left to right.
void Revolve(Builder& b, const std::vector<Ring>& rings, int slices) {
  assert(slices >= 3 && rings.size() >= 2);
  const std::uint32_t first = static_cast<std::uint32_t>(b.vertices.size());
  const std::uint32_t columns = static_cast<std::uint32_t>(slices) + 1;
  for (const Ring& ring : rings) {
    for (int i = 0; i <= slices; ++i) {
      float theta = kTwoPi * static_cast<float>(i) / static_cast<float>(slices);
      Vector3 dir(std::sin(theta), 0, std::cos(theta));
      Vector3 normal = Normalized(dir * ring.normal.x + Vector3(0, ring.normal.y, 0));
      float u = 1.0f - static_cast<float>(i) / static_cast<float>(slices);
      b.Add(dir * ring.radius + Vector3(0, ring.y, 0), normal, {u, ring.v});
    }
  }
  auto at = [&](std::uint32_t column, std::size_t ring) {
    return first + static_cast<std::uint32_t>(ring) * columns + column;
  };
  for (std::size_t j = 0; j + 1 < rings.size(); ++j) {
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(slices); ++i) {
      b.Quad(at(i + 1, j), at(i + 1, j + 1), at(i, j + 1), at(i, j));
    }
  }
}

// A flat disc facing +Y (`up`) or -Y at height y.
void Disc(Builder& b, float radius, float y, int slices, bool up) {
  Vector3 normal(0, up ? 1.0f : -1.0f, 0);
  std::uint32_t centre = b.Add({0, y, 0}, normal, {0.5f, 0.5f});
  std::uint32_t rim = static_cast<std::uint32_t>(b.vertices.size());
  for (int i = 0; i <= slices; ++i) {
    float theta = kTwoPi * static_cast<float>(i) / static_cast<float>(slices);
    float s = std::sin(theta);
    float c = std::cos(theta);
    b.Add({s * radius, y, c * radius}, normal, {0.5f + (up ? s : -s) * 0.5f, 0.5f + c * 0.5f});
  }
  for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(slices); ++i) {
    // Seen from above the angle runs clockwise, so the top disc keeps the order.
    if (up) {
      b.Triangle(centre, rim + i, rim + i + 1);
    } else {
      b.Triangle(centre, rim + i + 1, rim + i);
    }
  }
}

// Rings of a hemisphere's arc from angle `from` to `to` (radians above the equator).
void ArcRings(std::vector<Ring>& rings, float radius, float centreY, float from, float to,
              int steps, float v0, float v1) {
  for (int k = 0; k <= steps; ++k) {
    float t = static_cast<float>(k) / static_cast<float>(steps);
    float a = from + (to - from) * t;
    rings.push_back({radius * std::cos(a), centreY + radius * std::sin(a),
                     {std::cos(a), std::sin(a)}, v0 + (v1 - v0) * t});
  }
}

std::string Describe(std::string_view where, std::string_view field, std::string_view expected) {
  return std::string(where) + ": field \"" + std::string(field) + "\" " + std::string(expected);
}

template <int N>
bool ReadVectors(const nlohmann::json& data, std::vector<glm::vec<N, float>>& out) {
  if (!data.is_array()) return false;
  for (const nlohmann::json& item : data) {
    if (!item.is_array() || item.size() != N) return false;
    glm::vec<N, float> v;
    for (int k = 0; k < N; ++k) {
      if (!item[static_cast<std::size_t>(k)].is_number()) return false;
      v[k] = item[static_cast<std::size_t>(k)].get<float>();
    }
    out.push_back(v);
  }
  return true;
}

}  // namespace

Mesh MakeBox(Vector3 size) {
  Builder b;
  Vector3 half = size * 0.5f;
  BoxFace(b, half, {0, 0, -1}, {0, 1, 0});
  BoxFace(b, half, {0, 0, 1}, {0, 1, 0});
  BoxFace(b, half, {1, 0, 0}, {0, 1, 0});
  BoxFace(b, half, {-1, 0, 0}, {0, 1, 0});
  BoxFace(b, half, {0, 1, 0}, {0, 0, 1});
  BoxFace(b, half, {0, -1, 0}, {0, 0, -1});
  return b.Finish("Cube");
}

Mesh MakeSphere(float radius, int slices, int stacks) {
  assert(stacks >= 2);
  std::vector<Ring> rings;
  ArcRings(rings, radius, 0, -kHalfPi, kHalfPi, stacks, 0, 1);
  Builder b;
  Revolve(b, rings, slices);
  return b.Finish("Sphere");
}

Mesh MakeCapsule(float radius, float height, int slices, int capStacks) {
  assert(capStacks >= 1 && height >= 2 * radius);
  float reach = height * 0.5f - radius;  // height of each hemisphere's centre
  float capV = radius / height;
  std::vector<Ring> rings;
  ArcRings(rings, radius, -reach, -kHalfPi, 0, capStacks, 0, capV);
  ArcRings(rings, radius, reach, 0, kHalfPi, capStacks, 1 - capV, 1);
  Builder b;
  Revolve(b, rings, slices);
  return b.Finish("Capsule");
}

Mesh MakeCylinder(float radius, float height, int slices) {
  float h = height * 0.5f;
  Builder b;
  Revolve(b, {{radius, -h, {1, 0}, 0}, {radius, h, {1, 0}, 1}}, slices);
  Disc(b, radius, h, slices, true);
  Disc(b, radius, -h, slices, false);
  return b.Finish("Cylinder");
}

Mesh MakeCone(float radius, float height, int slices) {
  float h = height * 0.5f;
  Vector2 slope = glm::normalize(Vector2(height, radius));
  Builder b;
  Revolve(b, {{radius, -h, slope, 0}, {0, h, slope, 1}}, slices);
  Disc(b, radius, -h, slices, false);
  return b.Finish("Cone");
}

Mesh MakePlane(float size, int cells) {
  assert(cells >= 1);
  Builder b;
  const std::uint32_t columns = static_cast<std::uint32_t>(cells) + 1;
  for (int j = 0; j <= cells; ++j) {
    for (int i = 0; i <= cells; ++i) {
      float u = static_cast<float>(i) / static_cast<float>(cells);
      float v = static_cast<float>(j) / static_cast<float>(cells);
      b.Add({(u - 0.5f) * size, 0, (v - 0.5f) * size}, {0, 1, 0}, {u, v});
    }
  }
  // Seen from above, +X is right and +Z is up the page.
  for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(cells); ++j) {
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(cells); ++i) {
      std::uint32_t bl = j * columns + i;
      b.Quad(bl, bl + columns, bl + columns + 1, bl + 1);
    }
  }
  return b.Finish("Plane");
}

Mesh MakeQuad() {
  Builder b;
  Vector3 n(0, 0, -1);
  std::uint32_t bl = b.Add({-0.5f, -0.5f, 0}, n, {0, 0});
  std::uint32_t tl = b.Add({-0.5f, 0.5f, 0}, n, {0, 1});
  std::uint32_t tr = b.Add({0.5f, 0.5f, 0}, n, {1, 1});
  std::uint32_t br = b.Add({0.5f, -0.5f, 0}, n, {1, 0});
  b.Quad(bl, tl, tr, br);
  return b.Finish("Quad");
}

namespace {

// Round shapes come with coarser versions for when they look small: at 15 % of the
// camera's height (the bounding sphere's share) half the slices still draw a silhouette
// within a pixel of the fine one at 720 lines, and at 5 % a third of them do.
constexpr float kHalfDetailBelow = 0.15f;
constexpr float kThirdDetailBelow = 0.05f;

std::shared_ptr<const Mesh> WithCoarser(Mesh fine, Mesh half, Mesh third) {
  auto coarsest = std::make_shared<const Mesh>(std::move(third));
  half.SetCoarser(coarsest, kThirdDetailBelow);
  fine.SetCoarser(std::make_shared<const Mesh>(std::move(half)), kHalfDetailBelow);
  return std::make_shared<const Mesh>(std::move(fine));
}

}  // namespace

std::shared_ptr<const Mesh> BuiltinMesh(std::string_view name) {
  // Built once on first use; function-local statics start safely under threads.
  static const std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> meshes = {
      {"Cube", std::make_shared<const Mesh>(MakeBox())},
      {"Sphere", WithCoarser(MakeSphere(), MakeSphere(0.5f, 12, 8), MakeSphere(0.5f, 8, 6))},
      {"Capsule", WithCoarser(MakeCapsule(), MakeCapsule(0.5f, 2, 12, 4), MakeCapsule(0.5f, 2, 8, 3))},
      {"Cylinder", WithCoarser(MakeCylinder(), MakeCylinder(0.5f, 2, 12), MakeCylinder(0.5f, 2, 8))},
      {"Cone", WithCoarser(MakeCone(), MakeCone(0.5f, 1, 12), MakeCone(0.5f, 1, 8))},
      {"Plane", std::make_shared<const Mesh>(MakePlane())},
      {"Quad", std::make_shared<const Mesh>(MakeQuad())},
  };
  auto found = meshes.find(name);
  return found == meshes.end() ? nullptr : found->second;
}

Result<Mesh> MeshFromJson(const nlohmann::json& data, std::string_view where) {
  if (!data.is_object()) return Result<Mesh>::Error(std::string(where) + ": a mesh must be a JSON object");
  std::string name = "Mesh";
  if (data.contains("name")) {
    if (!data["name"].is_string()) return Result<Mesh>::Error(Describe(where, "name", "must be a string"));
    name = data["name"].get<std::string>();
  }
  std::vector<Vector3> positions;
  if (!data.contains("vertices") || !ReadVectors<3>(data["vertices"], positions) ||
      positions.empty()) {
    return Result<Mesh>::Error(Describe(where, "vertices", "must be a non-empty array of [x, y, z] numbers"));
  }
  std::vector<std::uint32_t> indices;
  const nlohmann::json* triangles = data.contains("triangles") ? &data["triangles"] : nullptr;
  if (triangles == nullptr || !triangles->is_array() || triangles->size() % 3 != 0) {
    return Result<Mesh>::Error(
        Describe(where, "triangles", "must be an array of vertex indices, three per triangle"));
  }
  for (const nlohmann::json& index : *triangles) {
    if (!index.is_number_unsigned() || index.get<std::uint64_t>() >= positions.size()) {
      return Result<Mesh>::Error(Describe(
          where, "triangles",
          "must hold vertex indices from 0 to " + std::to_string(positions.size() - 1) +
              " (found " + index.dump() + ")"));
    }
    indices.push_back(index.get<std::uint32_t>());
  }
  std::vector<Vector3> normals;
  if (data.contains("normals") &&
      (!ReadVectors<3>(data["normals"], normals) || normals.size() != positions.size())) {
    return Result<Mesh>::Error(Describe(where, "normals", "must hold one [x, y, z] per vertex"));
  }
  std::vector<Vector2> uvs;
  if (data.contains("uv") && (!ReadVectors<2>(data["uv"], uvs) || uvs.size() != positions.size())) {
    return Result<Mesh>::Error(Describe(where, "uv", "must hold one [u, v] per vertex"));
  }
  std::vector<Vertex> vertices(positions.size());
  for (std::size_t i = 0; i < positions.size(); ++i) {
    vertices[i].position = positions[i];
    if (!normals.empty()) vertices[i].normal = Normalized(normals[i]);
    if (!uvs.empty()) vertices[i].uv = uvs[i];
  }
  Mesh mesh(std::move(name), std::move(vertices), std::move(indices));
  if (normals.empty()) mesh.RecalculateNormals();
  return mesh;
}

}  // namespace nf
