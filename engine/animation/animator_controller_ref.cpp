/*
 * Reads a controller field from JSON into a path plus the shared loaded controller, through the
 * world's cache when its type registry has one and by a direct load otherwise.
 */
#include "engine/animation/animator_controller_ref.h"

#include "engine/animation/animator_controller_cache.h"
#include "engine/core/asset_path.h"

namespace nf {

Status CheckControllerPath(std::string_view path) { return CheckAssetPath(path, "a controller path", "animations/wolf.json"); }

Status FieldCodec<AnimatorControllerRef>::Read(AnimatorControllerRef& value, const Json& j, LoadContext& context) {
  // Cleared before anything can fail and filled after a successful load, so an error leaves no old
  // controller behind.
  value = AnimatorControllerRef{};
  if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty())) return Status::Ok();
  if (!j.is_string()) {
    return Status::Error("expected a controller path such as \"animations/wolf.json\", got " + JsonKind(j));
  }
  const std::string& path = j.get_ref<const std::string&>();
  AnimatorControllerCache* cache = AnimatorControllerCache::Of(context.types());
  Result<std::shared_ptr<const AnimatorController>> loaded =
      cache ? cache->Load(path) : LoadControllerAsset(context.types(), context.assetDirectory(), path);
  if (!loaded) return loaded.status();
  value = AnimatorControllerRef{path, *loaded};
  return Status::Ok();
}

}  // namespace nf
