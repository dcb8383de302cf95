/*
 * Finds clips by asset path within one world, and the world's cache by the address of its type
 * registry. The constructor and destructor add and remove the cache's entry in a process-wide
 * directory, which Of searches. The mutex guards that directory alone; clips_ has no lock, so a
 * call that changes a cache must not overlap another on the same cache.
 */
#include "engine/audio/audio_clip_cache.h"

#include <algorithm>
#include <cassert>
#include <mutex>
#include <unordered_map>

#include "engine/audio/audio_clip_ref.h"
#include "engine/audio/clip_loader.h"

namespace nf {
namespace {

// Which cache serves which world, found by the world's type registry.
struct Directory {
  std::mutex mutex;
  std::unordered_map<const TypeRegistry*, AudioClipCache*> caches;
};

Directory& CacheDirectory() {
  // Built on the first call, which a cache makes in its constructor, so it outlives even a static
  // cache.
  static Directory directory;
  return directory;
}

}  // namespace

AudioClipCache::AudioClipCache(const TypeRegistry& types, std::filesystem::path assetDirectory)
    : types_(types), assetDirectory_(std::move(assetDirectory)) {
  Directory& directory = CacheDirectory();
  std::lock_guard lock(directory.mutex);
  [[maybe_unused]] const bool added = directory.caches.emplace(&types_, this).second;
  assert(added && "a world has one audio clip cache");
}

AudioClipCache::~AudioClipCache() {
  Directory& directory = CacheDirectory();
  std::lock_guard lock(directory.mutex);
  directory.caches.erase(&types_);
}

AudioClipCache* AudioClipCache::Of(const TypeRegistry& types) {
  Directory& directory = CacheDirectory();
  std::lock_guard lock(directory.mutex);
  auto found = directory.caches.find(&types);
  return found == directory.caches.end() ? nullptr : found->second;
}

Result<std::shared_ptr<const AudioClip>> AudioClipCache::Load(std::string_view assetPath) {
  // Checked before the join below, since an absolute right-hand path would replace the asset
  // directory.
  if (Status checked = CheckClipPath(assetPath); !checked) return checked;
  if (auto found = clips_.find(assetPath); found != clips_.end()) return found->second;
  Result<std::shared_ptr<const AudioClip>> loaded = LoadAudioClip(assetDirectory_ / assetPath);
  if (loaded) clips_.emplace(std::string(assetPath), *loaded);
  return loaded;
}

void AudioClipCache::Adopt(std::string_view assetPath, std::shared_ptr<const AudioClip> clip) {
  // A null clip is dropped because Deferred and deferredCount dereference the stored ones.
  if (!clip || !CheckClipPath(assetPath)) return;
  if (clips_.find(assetPath) == clips_.end()) clips_.emplace(std::string(assetPath), std::move(clip));
}

std::vector<std::string> AudioClipCache::paths() const {
  std::vector<std::string> loaded;
  loaded.reserve(clips_.size());
  for (const auto& [path, clip] : clips_) loaded.push_back(path);
  return loaded;
}

std::vector<std::shared_ptr<const AudioClip>> AudioClipCache::Deferred() const {
  std::vector<std::shared_ptr<const AudioClip>> deferred;
  for (const auto& [path, clip] : clips_) {
    // A clip may finish rendering on another thread after this test; calling Render on it then
    // does no further work.
    if (!clip->rendered()) deferred.push_back(clip);
  }
  return deferred;
}

std::size_t AudioClipCache::deferredCount() const {
  return static_cast<std::size_t>(
      std::count_if(clips_.begin(), clips_.end(), [](const auto& entry) { return !entry.second->rendered(); }));
}

}  // namespace nf
