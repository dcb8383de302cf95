// WAV files: reading 8- and 16-bit PCM (mono or stereo, any rate) into an AudioClip,
// downmixed and resampled to the engine's rate; writing a clip as 16-bit mono PCM.
// Called by the clip loader and by tools and tests that listen to what recipes make.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/core/status.h"

namespace nf {

Result<AudioClip> LoadWavFile(const std::filesystem::path& path);

// Decodes a whole file already in memory; `sourceName` heads every error message.
Result<AudioClip> DecodeWav(std::span<const std::uint8_t> bytes, std::string_view sourceName);

// Writes the clip as 16-bit mono PCM at AudioClip::kSampleRate; samples are clamped to -1–1.
Status WriteWavFile(const std::filesystem::path& path, const AudioClip& clip);

}  // namespace nf
