/*
 * Loads controller assets for one world and keeps each successful result by its asset path, so
 * later requests share the same object. Each cache also enters itself in a process-wide directory
 * on construction and leaves it on destruction, which lets Of find it from the type registry
 * alone.
 */
#include "engine/animation/animator_controller_cache.h"

#include <cassert>
#include <mutex>
#include <unordered_map>

#include "engine/animation/animator_controller_ref.h"
#include "engine/core/type_registry.h"

namespace nf {
namespace {

// Which cache serves which world, found by the world's type registry.
struct Directory {
  // Guards the map only; a cache's own list of controllers is used without it.
  std::mutex mutex;
  std::unordered_map<const TypeRegistry*, AnimatorControllerCache*> caches;
};

Directory& CacheDirectory() {
  static Directory directory;
  return directory;
}

}  // namespace

Result<std::shared_ptr<const AnimatorController>> LoadControllerAsset(const TypeRegistry& types,
                                                                     const std::filesystem::path& assetDirectory,
                                                                     std::string_view assetPath) {
  // The path is checked before it is joined to the asset directory, so a rejected one does not
  // reach the file system.
  if (Status checked = CheckControllerPath(assetPath); !checked) return checked;
  return LoadAnimatorController(assetDirectory / assetPath,
                                [&types](std::string_view method) { return types.AnyTypeHasMethod(method); });
}

AnimatorControllerCache::AnimatorControllerCache(const TypeRegistry& types, std::filesystem::path assetDirectory)
    : types_(types), assetDirectory_(std::move(assetDirectory)) {
  Directory& directory = CacheDirectory();
  std::lock_guard lock(directory.mutex);
  // emplace does not replace an existing entry, so a second cache for the same registry trips the
  // assert in debug builds.
  [[maybe_unused]] const bool added = directory.caches.emplace(&types_, this).second;
  assert(added && "a world has one animator controller cache");
}

AnimatorControllerCache::~AnimatorControllerCache() {
  Directory& directory = CacheDirectory();
  std::lock_guard lock(directory.mutex);
  directory.caches.erase(&types_);
}

AnimatorControllerCache* AnimatorControllerCache::Of(const TypeRegistry& types) {
  Directory& directory = CacheDirectory();
  std::lock_guard lock(directory.mutex);
  auto found = directory.caches.find(&types);
  return found == directory.caches.end() ? nullptr : found->second;
}

Result<std::shared_ptr<const AnimatorController>> AnimatorControllerCache::Load(std::string_view assetPath) {
  if (auto found = controllers_.find(assetPath); found != controllers_.end()) return found->second;
  Result<std::shared_ptr<const AnimatorController>> loaded = LoadControllerAsset(types_, assetDirectory_, assetPath);
  // Failures are not kept, so asking again reads the file again.
  if (loaded) controllers_.emplace(std::string(assetPath), *loaded);
  return loaded;
}

}  // namespace nf
