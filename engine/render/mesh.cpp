/*
 * Holds triangle geometry and keeps its bounds, content id and coarser version in step with it.
 * Geometry edits all end in ContentChanged, which rebuilds the bounds, takes a fresh id and drops
 * the coarser version. A coarser version must therefore be attached last, after the geometry and
 * normals are final.
 */
#include "engine/render/mesh.h"

#include <cassert>
#include <utility>

#include "engine/render/content_id.h"

namespace nf {

Mesh::Mesh(std::string name, std::vector<Vertex> vertices, std::vector<std::uint32_t> indices)
    : name_(std::move(name)) {
  SetGeometry(std::move(vertices), std::move(indices));
}

// A copy takes a new id although its geometry is equal, so no two live meshes share one; it does
// share the coarser version.
Mesh::Mesh(const Mesh& other)
    : name_(other.name_), vertices_(other.vertices_), indices_(other.indices_),
      bounds_(other.bounds_), contentId_(NextContentId()), coarser_(other.coarser_),
      coarserBelow_(other.coarserBelow_) {}

Mesh& Mesh::operator=(const Mesh& other) {
  if (this != &other) {
    name_ = other.name_;
    vertices_ = other.vertices_;
    indices_ = other.indices_;
    bounds_ = other.bounds_;
    contentId_ = NextContentId();
    coarser_ = other.coarser_;
    coarserBelow_ = other.coarserBelow_;
  }
  return *this;
}

// The id moves along with the geometry it stands for, and Clear then gives the source a new one.
Mesh::Mesh(Mesh&& other) noexcept
    : name_(std::move(other.name_)), vertices_(std::move(other.vertices_)),
      indices_(std::move(other.indices_)), bounds_(other.bounds_), contentId_(other.contentId_),
      coarser_(std::move(other.coarser_)), coarserBelow_(other.coarserBelow_) {
  other.Clear();
}

Mesh& Mesh::operator=(Mesh&& other) noexcept {
  if (this != &other) {
    name_ = std::move(other.name_);
    vertices_ = std::move(other.vertices_);
    indices_ = std::move(other.indices_);
    bounds_ = other.bounds_;
    contentId_ = other.contentId_;
    coarser_ = std::move(other.coarser_);
    coarserBelow_ = other.coarserBelow_;
    other.Clear();
  }
  return *this;
}

void Mesh::Clear() {
  name_.clear();
  vertices_.clear();
  indices_.clear();
  ContentChanged();
}

// The indices are checked before the move empties the parameter. These are asserts, so callers
// with outside data must check it first, as MeshFromJson does.
void Mesh::SetGeometry(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices) {
  assert(indices.size() % 3 == 0);
  for ([[maybe_unused]] std::uint32_t index : indices) assert(index < vertices.size());
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  ContentChanged();
}

void Mesh::RecalculateNormals() {
  std::vector<Vector3> sums(vertices_.size(), Vector3(0));
  for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
    const Vector3& a = vertices_[indices_[i]].position;
    const Vector3& b = vertices_[indices_[i + 1]].position;
    const Vector3& c = vertices_[indices_[i + 2]].position;
    // Clockwise front faces: (b - a) x (c - a) points out of the front side, and its
    // length is twice the area, which weights the sum.
    Vector3 face = Cross(b - a, c - a);
    sums[indices_[i]] += face;
    sums[indices_[i + 1]] += face;
    sums[indices_[i + 2]] += face;
  }
  // Triangles sharing a vertex blend into one normal; vertices duplicated at an edge keep separate
  // ones.
  for (std::size_t i = 0; i < vertices_.size(); ++i) vertices_[i].normal = Normalized(sums[i]);
  ContentChanged();
}

// Leaves the content id alone, since this mesh's own geometry is unchanged.
void Mesh::SetCoarser(std::shared_ptr<const Mesh> coarser, float belowHeightShare) {
  assert(coarser.get() != this);
  coarser_ = std::move(coarser);
  coarserBelow_ = coarser_ ? belowHeightShare : 0;
}

// Walks down the chain while the share is under each threshold. With thresholds 0.15 and 0.05, a
// share of 0.1 stops at the second mesh, 0.03 reaches the third, and exactly 0.15 stays on the
// first.
const Mesh& Mesh::DetailFor(float heightShare) const {
  const Mesh* mesh = this;
  while (mesh->coarser_ && heightShare < mesh->coarserBelow_) mesh = mesh->coarser_.get();
  return *mesh;
}

void Mesh::ContentChanged() {
  coarser_.reset();
  coarserBelow_ = 0;
  bounds_ = Bounds{};
  if (!vertices_.empty()) {
    // Starting from a real vertex keeps the default centre from stretching the box.
    bounds_.center = vertices_.front().position;
    for (const Vertex& v : vertices_) bounds_.Encapsulate(v.position);
  }
  contentId_ = NextContentId();
}

}  // namespace nf
