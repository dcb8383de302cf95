// MeshRef: a mesh as scene data names it — a built-in shape ("Cube", "Sphere", "Capsule",
// "Cylinder", "Cone", "Plane", "Quad"), shared by everything that names it, or a vertex
// list object of its own (see MeshFromJson). Mesh renderers hold one.
#pragma once

#include <memory>
#include <string>

#include "engine/core/field_codec.h"
#include "engine/render/mesh.h"

namespace nf {

struct MeshRef {
  std::string name;                  // the built-in's name, or the vertex list's "name"
  std::shared_ptr<const Mesh> mesh;  // null when there is none

  explicit operator bool() const { return mesh != nullptr; }
};

// Scene data: "Cube", {"vertices": [...], "triangles": [...], ...}, or null for none.
template <>
struct FieldCodec<MeshRef> {
  static Status Read(MeshRef& value, const Json& j, LoadContext& context);
  static void Remap(MeshRef&, const RemapTable&) {}
};

}  // namespace nf
