// AudioClipRef: a clip as scene data and code name it — by its asset path under
// assets/ ("audio/wolf_howl.json", "audio/door.wav") — with the clip loaded once per
// world. The field codec loads it while the scene loads, so a missing or bad clip file
// fails the load with the file and the field named.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/core/field_codec.h"

namespace nf {

struct AudioClipRef {
  std::string path;                       // asset path under assets/; empty: no clip
  std::shared_ptr<const AudioClip> clip;  // the loaded clip; null when there is none

  explicit operator bool() const { return clip != nullptr; }
  double length() const { return clip ? clip->length() : 0.0; }  // seconds
};

// Accepts a relative path of forward-slash parts with no "." or ".." part, so data
// cannot reach outside the asset folder; the error says what was expected.
Status CheckClipPath(std::string_view path);

// Scene data: "audio/wolf_howl.json", or null / "" for no clip.
template <>
struct FieldCodec<AudioClipRef> {
  static Status Read(AudioClipRef& value, const Json& j, LoadContext& context);
  static void Remap(AudioClipRef&, const RemapTable&) {}
};

}  // namespace nf
