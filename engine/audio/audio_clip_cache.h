// AudioClipCache: one world's clips by asset path, each file loaded once and shared
// by every source that plays it. Recipe clips load deferred; the audio system, which
// owns the cache, hands them to its synthesis worker when sounds play aloud (Deferred)
// and leaves them unrendered otherwise. A field codec is handed the world's type registry but not
// the world, so the cache is also found by that registry (Of), and clip fields in
// scene files load through it as code does.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/status.h"

namespace nf {

class TypeRegistry;

class AudioClipCache {
 public:
  // Serves the world whose registry is `types` until destroyed; paths are relative
  // to `assetDirectory`.
  AudioClipCache(const TypeRegistry& types, std::filesystem::path assetDirectory);
  ~AudioClipCache();
  AudioClipCache(const AudioClipCache&) = delete;
  AudioClipCache& operator=(const AudioClipCache&) = delete;

  // The cache of the world that owns `types`, or nullptr when it has none.
  static AudioClipCache* Of(const TypeRegistry& types);

  // The clip at `assetPath` (checked with CheckClipPath), loaded on first use. Errors
  // name the file; a failed load is not remembered, so a fixed file loads next time.
  Result<std::shared_ptr<const AudioClip>> Load(std::string_view assetPath);
  // Keeps a clip loaded elsewhere from `assetPath` (a warm-up on another thread), as
  // Load would have loaded it; nothing when the cache holds that path already.
  void Adopt(std::string_view assetPath, std::shared_ptr<const AudioClip> clip);
  std::size_t size() const { return clips_.size(); }
  // The asset paths of the clips loaded so far, in path order.
  std::vector<std::string> paths() const;
  // The clips that have no samples yet, in path order.
  std::vector<std::shared_ptr<const AudioClip>> Deferred() const;
  // Clips still waiting to be rendered.
  std::size_t deferredCount() const;

 private:
  const TypeRegistry& types_;
  std::filesystem::path assetDirectory_;
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
};

}  // namespace nf
