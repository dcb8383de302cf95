// MaterialRef: a material as scene data names it — an asset path ("materials/stone.json",
// shared by every renderer that names it, read once per world through the world's
// material cache) or an inline material object (its own material). The field codec
// loads it while the scene loads, so a missing or bad file fails the load with the file
// and the field named.
#pragma once

#include <memory>
#include <string>

#include "engine/core/field_codec.h"
#include "engine/render/material.h"

namespace nf {

struct MaterialRef {
  std::string path;                    // asset path under assets/; empty for inline or none
  std::shared_ptr<Material> material;  // the loaded material; null when there is none

  explicit operator bool() const { return material != nullptr; }
};

// Scene data: "materials/stone.json", an inline material object (see material_cache.h),
// or null / "" for none.
template <>
struct FieldCodec<MaterialRef> {
  static Status Read(MaterialRef& value, const Json& j, LoadContext& context);
  static void Remap(MaterialRef&, const RemapTable&) {}
};

}  // namespace nf
