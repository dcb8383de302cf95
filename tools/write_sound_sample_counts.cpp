// write_sound_sample_counts: synthesises every sound recipe under assets/audio/ and writes
// how many samples it makes into the recipe's "samples" field (replacing the old count,
// or adding the field as the object's first line), so a run that never plays sounds
// aloud knows each clip's length without synthesising it. validate_assets fails on a
// count that no longer matches; run this after changing a recipe.
//
//   write_sound_sample_counts [ASSET_DIR]
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "engine/audio/sound_recipe.h"
#include "engine/audio/sound_synth.h"

namespace {

bool WriteCount(const std::filesystem::path& file) {
  nf::Result<nf::SoundRecipe> recipe = nf::LoadSoundRecipe(file);
  if (!recipe) {
    std::cerr << "write_sound_sample_counts: " << recipe.message() << "\n";
    return false;
  }
  const std::string count = std::to_string(nf::SynthesizeSamples(*recipe, recipe->seed).size());
  std::stringstream read;
  read << std::ifstream(file).rdbuf();
  std::string text = read.str();
  if (const std::size_t field = text.find("\"samples\""); field != std::string::npos) {
    const std::size_t digits = text.find_first_of("0123456789", field);
    const std::size_t end = text.find_first_not_of("0123456789", digits);
    text.replace(digits, end - digits, count);
  } else {
    const std::size_t brace = text.find('{');
    text.insert(brace + 1, "\n  \"samples\": " + count + ",");
  }
  std::ofstream(file) << text;
  std::cout << file.filename().string() << ": " << count << " samples\n";
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path assets = argc > 1 ? argv[1] : NIGHTFORT_ASSET_DIR;
  bool ok = true;
  for (const auto& item : std::filesystem::directory_iterator(assets / "audio")) {
    if (item.path().extension() == ".json") ok = WriteCount(item.path()) && ok;
  }
  return ok ? 0 : 1;
}
