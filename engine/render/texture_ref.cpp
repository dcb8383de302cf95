/*
 * Loads a scene's texture field through the material cache and passes a failure back as the status
 * of the read.
 */
#include "engine/render/texture_ref.h"

#include <optional>

#include "engine/render/material_cache.h"

namespace nf {

Status FieldCodec<TextureRef>::Read(TextureRef& value, const Json& j, LoadContext& context) {
  // Cleared first, so null, an empty string and a failed load all leave no texture.
  value = TextureRef{};
  if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty())) return Status::Ok();
  std::optional<MaterialCache> privateCache;
  MaterialCache& cache = MaterialCache::ForLoading(context.types(), context.assetDirectory(), privateCache);
  Result<std::shared_ptr<const Texture>> loaded = cache.LoadTexture(j, "texture");
  if (!loaded) return loaded.status();
  value.texture = *loaded;
  return Status::Ok();
}

}  // namespace nf
