// A triangle mesh as plain data: vertices with normals and UVs, triangle indices and the
// local bounds, and optionally a coarser version of itself for when it looks small. Mesh
// generators and mesh files build them; the renderer uploads each content id once. Front
// faces wind clockwise seen from outside (the left-handed world's convention); the
// renderer tells GL so where it converts to clip space.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace nf {

struct Vertex {
  Vector3 position{0};  // local space, metres
  Vector3 normal{0};    // local space, unit length
  Vector2 uv{0};        // texture coordinates, (0, 0) at the texture's bottom left
};

class Mesh {
 public:
  Mesh() = default;
  // Indices must name existing vertices, three per triangle.
  Mesh(std::string name, std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh& other);
  // A moved-from mesh is left empty, with its own content id.
  Mesh(Mesh&& other) noexcept;
  Mesh& operator=(Mesh&& other) noexcept;

  const std::string& name() const { return name_; }
  const std::vector<Vertex>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  const Bounds& bounds() const { return bounds_; }  // local bounds of the vertices
  std::uint64_t contentId() const { return contentId_; }  // changes with every edit

  void SetGeometry(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);
  // Smooth normals from the triangles' faces, weighted by area.
  void RecalculateNormals();

  // A cheaper version of the same shape (it may have one of its own): a camera draws it
  // in this mesh's place while the item's bounding sphere covers less than
  // `belowHeightShare` of the camera's height. Any edit of this mesh lets go of it.
  void SetCoarser(std::shared_ptr<const Mesh> coarser, float belowHeightShare);
  const Mesh* coarser() const { return coarser_.get(); }
  float coarserBelow() const { return coarserBelow_; }
  // The version to draw at `heightShare`: this mesh, or the coarsest one still allowed.
  const Mesh& DetailFor(float heightShare) const;

 private:
  void Clear();
  void ContentChanged();

  std::string name_;
  std::vector<Vertex> vertices_;
  std::vector<std::uint32_t> indices_;
  Bounds bounds_;
  std::uint64_t contentId_ = 0;
  std::shared_ptr<const Mesh> coarser_;
  float coarserBelow_ = 0;
};

}  // namespace nf
