/*
 * Turns one scene field into a material while the scene loads, going through the material cache
 * for both forms. A path yields the cache's shared object, while an inline object is parsed into a
 * material of its own. The value is emptied first, so a failed read leaves no earlier material
 * behind.
 */
#include "engine/render/material_ref.h"

#include <optional>

#include "engine/render/material_cache.h"

namespace nf {

Status FieldCodec<MaterialRef>::Read(MaterialRef& value, const Json& j, LoadContext& context) {
  value = MaterialRef{};
  if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty())) return Status::Ok();
  if (!j.is_string() && !j.is_object()) {
    return Status::Error("expected a material path such as \"materials/stone.json\" or a material object, got " +
                         JsonKind(j));
  }
  // Declared out here because the cache pointer may refer to it until the read ends; the shared
  // pointer keeps the material alive afterwards.
  std::optional<MaterialCache> privateCache;
  MaterialCache* cache = &MaterialCache::ForLoading(context.types(), context.assetDirectory(), privateCache);
  if (j.is_object()) {
    Result<std::shared_ptr<Material>> parsed = cache->ParseMaterial(j, "inline material");
    if (!parsed) return parsed.status();
    value.material = *parsed;
    return Status::Ok();
  }
  const std::string& path = j.get_ref<const std::string&>();
  Result<std::shared_ptr<Material>> loaded = cache->LoadMaterial(path);
  if (!loaded) return loaded.status();
  value = MaterialRef{path, *loaded};
  return Status::Ok();
}

}  // namespace nf
