// Loads a clip by file type: .wav files are decoded, .json files are sound recipes,
// read and checked now and rendered with their own seed the first time the clip is
// played (a deferred AudioClip). What scene loading calls for an audio clip field.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/status.h"

namespace nf {

Result<std::shared_ptr<const AudioClip>> LoadAudioClip(const std::filesystem::path& path);

}  // namespace nf
