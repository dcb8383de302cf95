/*
 * Ties a mesh and a material to an object's transform, cloning the shared material only when a
 * caller asks to change it.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/transform.h"
#include "engine/render/projection.h"

namespace nf {

MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Behaviour(other), mesh(other.mesh), material_(other.material_) {}

// Clearing the flag makes the next material() call clone the new material instead of handing out
// the shared one.
void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  material_ = MaterialRef{"", std::move(material)};
  ownsMaterial_ = false;
}

Material* MeshRenderer::material() {
  if (!material_.material) return nullptr;
  if (!ownsMaterial_) {
    material_.material = std::make_shared<Material>(*material_.material);
    ownsMaterial_ = true;
  }
  return material_.material.get();
}

Bounds MeshRenderer::bounds() const {
  if (!mesh.mesh) return Bounds{transform().position(), Vector3(0)};
  return TransformBounds(mesh.mesh->bounds(), transform().localToWorldMatrix());
}

}  // namespace nf
