// Renders a sound recipe into an AudioClip. Called when a recipe clip is loaded and
// by tools that write recipes out as WAV files. The same recipe and seed give the same
// samples bit for bit; the seed drives noise and the jitter of repeated copies.
#pragma once

#include <cstdint>

#include "engine/audio/audio_clip.h"
#include "engine/audio/sound_recipe.h"

namespace nf {

AudioClip SynthesizeSound(const SoundRecipe& recipe, std::uint64_t seed);
inline AudioClip SynthesizeSound(const SoundRecipe& recipe) { return SynthesizeSound(recipe, recipe.seed); }

}  // namespace nf
