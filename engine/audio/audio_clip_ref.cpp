/*
 * Reads a clip field from JSON into a path plus the shared clip, from the world's cache or by a
 * direct load; the value is cleared first, so an error leaves it empty.
 */
#include "engine/audio/audio_clip_ref.h"

#include "engine/audio/audio_clip_cache.h"
#include "engine/audio/clip_loader.h"
#include "engine/core/asset_path.h"

namespace nf {

Status CheckClipPath(std::string_view path) { return CheckAssetPath(path, "a clip path", "audio/wolf_howl.json"); }

Status FieldCodec<AudioClipRef>::Read(AudioClipRef& value, const Json& j, LoadContext& context) {
  value = AudioClipRef{};
  if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty())) return Status::Ok();
  if (!j.is_string()) return Status::Error("expected a clip path such as \"audio/wolf_howl.json\", got " + JsonKind(j));
  const std::string& path = j.get_ref<const std::string&>();
  // Load checks the path too, but the branch without a cache joins it to the asset directory here,
  // so the check has to come first.
  if (Status checked = CheckClipPath(path); !checked) return checked;
  // A world without an audio system (a validator) still checks that the file loads.
  AudioClipCache* cache = AudioClipCache::Of(context.types());
  Result<std::shared_ptr<const AudioClip>> loaded =
      cache ? cache->Load(path) : LoadAudioClip(std::filesystem::path(context.assetDirectory()) / path);
  if (!loaded) return loaded.status();
  value = AudioClipRef{path, *loaded};
  return Status::Ok();
}

}  // namespace nf
