// Renders a sound recipe into samples or an AudioClip. Called when a recipe clip is
// first played (see LoadAudioClip) and by tools that write recipes out as WAV files.
// The same recipe and seed give the same samples bit for bit; the seed drives noise and
// the jitter of repeated copies.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/sound_recipe.h"

namespace nf {

std::vector<float> SynthesizeSamples(const SoundRecipe& recipe, std::uint64_t seed);
inline AudioClip SynthesizeSound(const SoundRecipe& recipe, std::uint64_t seed) {
  return AudioClip(recipe.name, SynthesizeSamples(recipe, seed));
}
inline AudioClip SynthesizeSound(const SoundRecipe& recipe) { return SynthesizeSound(recipe, recipe.seed); }

}  // namespace nf
