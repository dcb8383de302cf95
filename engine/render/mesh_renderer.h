// MeshRenderer: draws a mesh with a material at its object's transform. Scene data
// names the mesh (a built-in or a vertex list) and the material (an asset shared by
// every renderer that names it, or an inline one). Code that recolours one object asks
// for `material()`, which gives this renderer a copy of its own the first time; code
// that recolours every user of an asset changes `sharedMaterial()`. The render system
// gathers the enabled ones on active objects each frame; bounds work headless.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/material_ref.h"
#include "engine/render/mesh_ref.h"

namespace nf {

class TypeRegistry;

class MeshRenderer final : public Behaviour {
 public:
  MeshRenderer() = default;
  // A copy shares the original's material; its own `material()` copies it again.
  MeshRenderer(const MeshRenderer& other);

  MeshRef mesh;  // what is drawn; none draws nothing

  // The material drawn with, as loaded (shared with every renderer of the same asset);
  // null when there is none.
  const std::shared_ptr<Material>& sharedMaterial() const { return material_.material; }
  void SetSharedMaterial(std::shared_ptr<Material> material);
  // This renderer's own material: a copy of the shared one made on first use, so that
  // colours and properties set on it ("_Color", "_EmissionColor", "_Tex") change only
  // this object. Null when there is no material at all.
  Material* material();
  // The asset path the material came from; empty for an inline or code-made one.
  const std::string& materialPath() const { return material_.path; }

  // World-space axis-aligned bounds of the mesh at the object's transform; an empty
  // box at the object's position without a mesh.
  Bounds bounds() const;

 private:
  friend void RegisterRenderTypes(TypeRegistry& types);
  MaterialRef material_;
  bool ownsMaterial_ = false;  // material_ is this renderer's own copy
};

}  // namespace nf
