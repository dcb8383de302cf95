/*
 * Reads a mesh field as null, a built-in name or an inline vertex list. Built-in names share one
 * mesh, while each inline object builds its own. An empty string is an error here, unlike for
 * MaterialRef.
 */
#include "engine/render/mesh_ref.h"

#include "engine/render/mesh_generators.h"

namespace nf {

Status FieldCodec<MeshRef>::Read(MeshRef& value, const Json& j, LoadContext&) {
  value = MeshRef{};
  if (j.is_null()) return Status::Ok();
  if (j.is_object()) {
    Result<Mesh> mesh = MeshFromJson(j, "mesh");
    if (!mesh) return mesh.status();
    // The name is copied before the move below, which leaves the source mesh cleared.
    value.name = mesh->name();
    value.mesh = std::make_shared<const Mesh>(std::move(*mesh));
    return Status::Ok();
  }
  if (!j.is_string()) return Status::Error("expected a built-in mesh name or a vertex list object, got " + JsonKind(j));
  const std::string& name = j.get_ref<const std::string&>();
  value.mesh = BuiltinMesh(name);
  if (!value.mesh) {
    return Status::Error("no built-in mesh is called \"" + name +
                         "\" (expected Cube, Sphere, Capsule, Cylinder, Cone, Plane or Quad)");
  }
  value.name = name;
  return Status::Ok();
}

}  // namespace nf
