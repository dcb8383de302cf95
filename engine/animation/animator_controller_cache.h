// AnimatorControllerCache: one world's animator controllers by asset path, each file
// loaded and checked once and shared read-only by every animator that names it. The
// animation system owns it. A field codec is handed the world's type registry but not
// the world, so the cache is also found by that registry (Of), and controller fields
// in scene files load through it as code does.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/animation/animator_controller.h"
#include "engine/core/status.h"

namespace nf {

class TypeRegistry;

class AnimatorControllerCache {
 public:
  // Serves the world whose registry is `types` until destroyed; paths are relative to
  // `assetDirectory`. Event methods are checked against `types`.
  AnimatorControllerCache(const TypeRegistry& types, std::filesystem::path assetDirectory);
  ~AnimatorControllerCache();
  AnimatorControllerCache(const AnimatorControllerCache&) = delete;
  AnimatorControllerCache& operator=(const AnimatorControllerCache&) = delete;

  // The cache of the world that owns `types`, or nullptr when it has none.
  static AnimatorControllerCache* Of(const TypeRegistry& types);

  // The controller at `assetPath` (checked with CheckControllerPath), loaded on first
  // use. Errors name the file; a failed load is not remembered.
  Result<std::shared_ptr<const AnimatorController>> Load(std::string_view assetPath);
  std::size_t size() const { return controllers_.size(); }

 private:
  const TypeRegistry& types_;
  std::filesystem::path assetDirectory_;
  std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers_;
};

// Loads without a cache, checking event methods against `types` (worlds with no
// animation system: the validator).
Result<std::shared_ptr<const AnimatorController>> LoadControllerAsset(const TypeRegistry& types,
                                                                     const std::filesystem::path& assetDirectory,
                                                                     std::string_view assetPath);

}  // namespace nf
