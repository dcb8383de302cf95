#include "engine/physics/mesh_collider.h"

namespace nf {
namespace {

// Corner i of a box has +x when bit 0 is set, +y for bit 1, +z for bit 2. Each face's
// two triangles wind so that (b − a) × (c − a) points out of the box.
constexpr std::uint32_t kBoxTriangles[12][3] = {
    {0, 4, 6}, {0, 6, 2},  // -x
    {1, 3, 7}, {1, 7, 5},  // +x
    {0, 1, 5}, {0, 5, 4},  // -y
    {2, 6, 7}, {2, 7, 3},  // +y
    {0, 2, 3}, {0, 3, 1},  // -z
    {4, 5, 7}, {4, 7, 6},  // +z
};

void AppendBox(TriangleBuffer& triangles, const ColliderBox& box) {
  auto base = static_cast<std::uint32_t>(triangles.vertices.size());
  Vector3 half = box.size * 0.5f;
  for (int corner = 0; corner < 8; ++corner) {
    Vector3 local((corner & 1) ? half.x : -half.x, (corner & 2) ? half.y : -half.y, (corner & 4) ? half.z : -half.z);
    triangles.vertices.push_back(box.center + box.rotation * local);
  }
  for (const auto& triangle : kBoxTriangles) {
    for (std::uint32_t corner : triangle) triangles.indices.push_back(base + corner);
  }
}

}  // namespace

void MeshCollider::SetTriangles(std::vector<Vector3> newVertices, std::vector<std::uint32_t> newIndices) {
  vertices = std::move(newVertices);
  indices = std::move(newIndices);
  Remake();
}

void MeshCollider::DescribeShape(ColliderDef& def, TriangleBuffer& triangles) const {
  triangles.vertices.assign(vertices.begin(), vertices.end());
  triangles.indices.assign(indices.begin(), indices.end());
  for (const ColliderBox& box : boxes) AppendBox(triangles, box);
  def.shape = ColliderShape::Mesh;
  def.meshVertices = triangles.vertices;
  def.meshIndices = triangles.indices;
}

}  // namespace nf
