// TextureRef: a texture as scene data names it — a PNG path under assets/
// ("textures/arrow.png") or a texture recipe object ({"recipe": "arrow"}), made once per
// world through the world's material cache. The field codec loads it while the scene
// loads, so a missing file or a bad recipe fails the load with the field named.
#pragma once

#include <memory>

#include "engine/core/field_codec.h"
#include "engine/render/texture.h"

namespace nf {

struct TextureRef {
  std::shared_ptr<const Texture> texture;  // null when there is none

  explicit operator bool() const { return texture != nullptr; }
};

// Scene data: a PNG path, a recipe object (see texture_recipes.h), or null / "" for none.
template <>
struct FieldCodec<TextureRef> {
  static Status Read(TextureRef& value, const Json& j, LoadContext& context);
  static void Remap(TextureRef&, const RemapTable&) {}
};

}  // namespace nf
