// Loads a clip by file type: .wav files are decoded, .json files are sound recipes
// rendered with their own seed. What scene loading calls for an audio clip field.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/status.h"

namespace nf {

Result<std::shared_ptr<const AudioClip>> LoadAudioClip(const std::filesystem::path& path);

}  // namespace nf
