/*
 * Picks the loader by extension, matched exactly, so ".WAV" is refused. Read errors are passed on
 * as they came; a recipe becomes a clip carrying a function that makes its samples on demand.
 */
#include "engine/audio/clip_loader.h"

#include "engine/audio/sound_synth.h"
#include "engine/audio/wav_file.h"

namespace nf {

Result<std::shared_ptr<const AudioClip>> LoadAudioClip(const std::filesystem::path& path) {
  using Loaded = Result<std::shared_ptr<const AudioClip>>;
  const std::string extension = path.extension().string();
  if (extension == ".wav") {
    Result<AudioClip> clip = LoadWavFile(path);
    if (!clip) return clip.status();
    return std::make_shared<const AudioClip>(std::move(clip.value()));
  }
  if (extension == ".json") {
    Result<SoundRecipe> recipe = LoadSoundRecipe(path);
    if (!recipe) return recipe.status();
    // Name and length are copied out first, because the recipe is then moved into the renderer,
    // which must own it to run later.
    std::string name = recipe->name;
    const std::optional<std::size_t> samples = recipe->samples;
    AudioClip::Renderer render = [recipe = std::move(*recipe)] { return SynthesizeSamples(recipe, recipe.seed); };
    if (samples) return std::make_shared<const AudioClip>(std::move(name), std::move(render), *samples);
    return std::make_shared<const AudioClip>(std::move(name), std::move(render));
  }
  return Loaded::Error(path.string() + ": expected a .wav file or a .json sound recipe");
}

}  // namespace nf
