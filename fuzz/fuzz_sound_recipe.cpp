// Fuzzes the sound-recipe loader and the synthesis of what it accepts: any bytes as an
// audio/*.json file. A recipe that loads must render in bounded time and memory.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/audio/sound_recipe.h"
#include "engine/audio/sound_synth.h"
#include "engine/core/json_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  nf::Result<nlohmann::json> document =
      nf::ParseJsonText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
  if (!document) return 0;
  nf::Result<nf::SoundRecipe> recipe = nf::ParseSoundRecipe(*document, "fuzz.json");
  if (!recipe) return 0;
  (void)nf::SynthesizeSamples(*recipe, recipe->seed);
  return 0;
}
