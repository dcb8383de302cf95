#include "engine/audio/sound_recipe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/clip_loader.h"
#include "engine/audio/sound_synth.h"

namespace nf {
namespace {

SoundRecipe Parse(const char* text) {
  Result<SoundRecipe> recipe = ParseSoundRecipe(nlohmann::json::parse(text), "test.json");
  EXPECT_TRUE(recipe.ok()) << recipe.message();
  return recipe.ok() ? std::move(recipe.value()) : SoundRecipe{};
}

// Root mean square of samples [from, to) seconds.
double Rms(const AudioClip& clip, double from, double to) {
  const auto begin = static_cast<std::size_t>(from * AudioClip::kSampleRate);
  const auto end = std::min(clip.sampleCount(), static_cast<std::size_t>(to * AudioClip::kSampleRate));
  double sum = 0.0;
  for (std::size_t i = begin; i < end; ++i) sum += clip.samples()[i] * clip.samples()[i];
  return end > begin ? std::sqrt(sum / static_cast<double>(end - begin)) : 0.0;
}

int ZeroCrossings(const AudioClip& clip, double from, double to) {
  const auto begin = static_cast<std::size_t>(from * AudioClip::kSampleRate) + 1;
  const auto end = std::min(clip.sampleCount(), static_cast<std::size_t>(to * AudioClip::kSampleRate));
  int count = 0;
  for (std::size_t i = begin; i < end; ++i) {
    if ((clip.samples()[i - 1] < 0.0f) != (clip.samples()[i] < 0.0f)) ++count;
  }
  return count;
}

// Mean squared first difference over mean square: high for bright sounds, low for dull ones.
double Brightness(const AudioClip& clip) {
  double diff = 0.0, power = 0.0;
  for (std::size_t i = 1; i < clip.sampleCount(); ++i) {
    const double d = clip.samples()[i] - clip.samples()[i - 1];
    diff += d * d;
    power += clip.samples()[i] * clip.samples()[i];
  }
  return diff / power;
}

TEST(SoundRecipe, TheSameSeedMakesTheSameSamplesAndAnotherSeedOthers) {
  const SoundRecipe recipe = Parse(R"({
    "layers": [
      {"noise": "pink", "duration": 0.2, "repeat": {"count": 3, "interval": 0.1, "jitter": 0.3}},
      {"tone": "saw", "frequency": [[0, 200], [0.3, 90]], "duration": 0.3, "drive": 4,
       "filters": [{"type": "lowPass", "cutoff": [[0, 3000], [0.3, 400]], "resonance": 2}],
       "echo": {"delay": 0.05, "feedback": 0.5}}
    ]})");
  const AudioClip a = SynthesizeSound(recipe, 7);
  const AudioClip b = SynthesizeSound(recipe, 7);
  const AudioClip c = SynthesizeSound(recipe, 8);
  ASSERT_EQ(a.sampleCount(), b.sampleCount());
  EXPECT_TRUE(std::equal(a.samples().begin(), a.samples().end(), b.samples().begin()));
  ASSERT_GT(c.sampleCount(), 0u);
  const std::size_t shared = std::min(a.sampleCount(), c.sampleCount());
  EXPECT_FALSE(std::equal(a.samples().begin(), a.samples().begin() + static_cast<std::ptrdiff_t>(shared),
                          c.samples().begin()));
}

TEST(SoundRecipe, AToneSoundsAtItsFrequencyAndSweeps) {
  const AudioClip steady = SynthesizeSound(Parse(R"({"layers": [{"tone": "sine", "frequency": 440, "duration": 1}]})"));
  EXPECT_NEAR(steady.length(), 1.0, 1e-3);
  EXPECT_NEAR(ZeroCrossings(steady, 0.0, 1.0), 880, 3);

  const AudioClip sweep = SynthesizeSound(
      Parse(R"({"layers": [{"tone": "square", "frequency": [[0, 100], [1, 400]], "duration": 1}]})"));
  // Log-space sweep: 100 Hz at the start, 200 Hz half-way, 400 Hz at the end.
  EXPECT_NEAR(ZeroCrossings(sweep, 0.0, 0.1) / 0.1 / 2.0, 107, 12);
  EXPECT_NEAR(ZeroCrossings(sweep, 0.45, 0.55) / 0.1 / 2.0, 200, 15);
  EXPECT_NEAR(ZeroCrossings(sweep, 0.9, 1.0) / 0.1 / 2.0, 373, 25);
}

TEST(SoundRecipe, FiltersCutTheHighsOrTheLows) {
  const double plain = Brightness(SynthesizeSound(Parse(R"({"layers": [{"noise": "white", "duration": 0.5}]})")));
  const double low = Brightness(SynthesizeSound(Parse(
      R"({"layers": [{"noise": "white", "duration": 0.5, "filters": [{"type": "lowPass", "cutoff": 500}]}]})")));
  const double high = Brightness(SynthesizeSound(Parse(
      R"({"layers": [{"noise": "white", "duration": 0.5, "filters": [{"type": "highPass", "cutoff": 8000}]}]})")));
  const double brown = Brightness(SynthesizeSound(Parse(R"({"layers": [{"noise": "brown", "duration": 0.5}]})")));
  EXPECT_LT(low, plain * 0.05);
  EXPECT_GT(high, plain * 1.2);
  EXPECT_LT(brown, plain * 0.05);
}

TEST(SoundRecipe, EnvelopeEchoAndConcatenationPlaceSoundInTime) {
  const AudioClip clip = SynthesizeSound(Parse(R"({"layers": [
      {"tone": "sine", "frequency": 300, "duration": 0.3,
       "envelope": {"attack": 0.1, "decay": 0.1, "sustain": 0.5, "release": 0.05}},
      {"noise": "white", "start": 0.1, "afterPrevious": true, "duration": 0.01,
       "echo": {"delay": 0.2, "feedback": 0, "mix": 0.5}}
    ]})"));
  // Attack: quiet at first, full at 0.1 s, then down to the sustain level.
  EXPECT_LT(Rms(clip, 0.0, 0.01), 0.1);
  EXPECT_NEAR(Rms(clip, 0.095, 0.105), 0.707, 0.05);
  EXPECT_NEAR(Rms(clip, 0.2, 0.25), 0.354, 0.03);
  EXPECT_LT(Rms(clip, 0.31, 0.39), 1e-6) << "silence between the layers";
  // The burst 0.1 s after the tone, its single echo 0.2 s later at half level.
  const double burst = Rms(clip, 0.4, 0.41);
  EXPECT_GT(burst, 0.3);
  EXPECT_LT(Rms(clip, 0.42, 0.59), 1e-6);
  EXPECT_NEAR(Rms(clip, 0.6, 0.61) / burst, 0.5, 0.05);
  EXPECT_NEAR(clip.length(), 0.61, 0.002);
}

TEST(SoundRecipe, RepeatsAreSpacedAndNormalizeSetsThePeak) {
  const AudioClip clip = SynthesizeSound(Parse(R"({"normalize": 0.5, "layers": [
      {"noise": "white", "duration": 0.05, "repeat": {"count": 3, "interval": 0.2, "gainStep": 0.5}}]})"));
  EXPECT_NEAR(clip.length(), 0.45, 0.002);
  float peak = 0.0f;
  for (float x : clip.samples()) peak = std::max(peak, std::abs(x));
  EXPECT_NEAR(peak, 0.5f, 1e-6);
  EXPECT_NEAR(Rms(clip, 0.2, 0.25) / Rms(clip, 0.0, 0.05), 0.5, 0.05);
  EXPECT_NEAR(Rms(clip, 0.4, 0.45) / Rms(clip, 0.0, 0.05), 0.25, 0.03);
  EXPECT_LT(Rms(clip, 0.06, 0.19), 1e-6);
}

TEST(SoundRecipe, BadRecipesNameTheFileTheFieldAndWhatWasExpected) {
  struct Case {
    const char* json;
    const char* fragment;
  };
  const Case cases[] = {
      {R"([1, 2])", "(top level): expected an object"},
      {R"({})", "layers: expected a list of at least one layer (the field is missing)"},
      {R"({"layers": []})", "layers: expected a list of at least one layer"},
      {R"({"layers": [{"duration": 1}]})", "layers[0]: expected exactly one source"},
      {R"({"layers": [{"noise": "white", "tone": "sine", "duration": 1}]})", "layers[0]: expected exactly one source"},
      {R"({"layers": [{"noise": "purple", "duration": 1}]})",
       R"(layers[0].noise: expected one of "white", "pink", "brown", got "purple")"},
      {R"({"layers": [{"tone": "sine", "frequency": 440}]})",
       "layers[0].duration: expected a number of seconds from 0.001 to 30 (the field is missing)"},
      {R"({"layers": [{"tone": "sine", "frequency": "high", "duration": 1}]})",
       R"(layers[0].frequency: expected a number of Hz, or a list of [seconds, Hz] pairs with seconds ascending, got "high")"},
      {R"({"layers": [{"tone": "sine", "frequncy": 440, "duration": 1}]})",
       R"(layers[0].frequency: expected a number of Hz, or a list of [seconds, Hz] pairs with seconds ascending (the field is missing))"},
      {R"({"layers": [{"tone": "sine", "frequency": [[0, 100], [0.5]], "duration": 1}]})",
       "layers[0].frequency[1]: expected a [seconds, Hz] pair, got [0.5]"},
      {R"({"layers": [{"tone": "sine", "frequency": [[0.5, 100], [0.2, 50]], "duration": 1}]})",
       "layers[0].frequency[1][0]: expected seconds no earlier than the previous point's"},
      {R"({"layers": [{"tone": "sine", "frequency": 440, "duration": 1, "envelope": {"attack": -1}}]})",
       "layers[0].envelope.attack: expected a number of seconds from 0 to 30, got -1"},
      {R"({"layers": [{"noise": "white", "duration": 1, "echo": {"delay": 0.1, "feedback": 1.2}}]})",
       "layers[0].echo.feedback: expected a number from 0 to 0.95, got 1.2"},
      {R"({"layers": [{"noise": "white", "duration": 1, "filters": [{"type": "notch", "cutoff": 100}]}]})",
       R"(layers[0].filters[0].type: expected one of "lowPass", "highPass", "bandPass", got "notch")"},
      {R"({"layers": [{"noise": "white", "duration": 1, "filters": [{"type": "lowPass"}]}]})",
       "layers[0].filters[0].cutoff: expected a number of Hz, or a list of [seconds, Hz] pairs"},
      {R"({"layers": [{"noise": "white", "duration": 1, "repeat": {"count": 2.5, "interval": 0.1}}]})",
       "layers[0].repeat.count: expected a whole number from 1 to 64, got 2.5"},
      {R"({"layers": [{"noise": "white", "duration": 1, "frequency": 440}]})",
       R"(layers[0]: unknown field "frequency")"},
      {R"({"layers": [{"noise": "white", "duration": 20}, {"noise": "white", "duration": 20, "afterPrevious": true}]})",
       "layers[1]: ends at 40 s; expected a sound of at most 30 s"},
      {R"({"seed": -3, "layers": [{"noise": "white", "duration": 1}]})", "seed: expected a whole number"},
      {R"({"layers": [{"noise": "white", "duration": 1}], "volume": 1})", R"((top level): unknown field "volume")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    Result<SoundRecipe> recipe = ParseSoundRecipe(nlohmann::json::parse(c.json), "assets/audio/bad.json");
    ASSERT_FALSE(recipe.ok());
    EXPECT_EQ(recipe.message().rfind("assets/audio/bad.json: ", 0), 0u) << recipe.message();
    EXPECT_NE(recipe.message().find(c.fragment), std::string::npos) << recipe.message();
  }
}

TEST(SoundRecipe, AFileThatIsNotJsonIsAnErrorNamingTheFile) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "nightfort-audio-broken-recipe.json";
  {
    std::ofstream out(path);
    out << R"({"layers": [)";
  }
  Result<SoundRecipe> recipe = LoadSoundRecipe(path);
  std::filesystem::remove(path);
  ASSERT_FALSE(recipe.ok());
  EXPECT_NE(recipe.message().find(path.string() + ": not valid JSON"), std::string::npos) << recipe.message();
}

// Every shipped recipe loads, and sounds: audible, never past full scale, ending in silence.
TEST(SoundRecipe, EveryShippedRecipeRendersAPlausibleSound) {
  int recipes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(NIGHTFORT_ASSET_DIR "/audio")) {
    if (entry.path().extension() != ".json") continue;
    ++recipes;
    SCOPED_TRACE(entry.path().string());
    Result<std::shared_ptr<const AudioClip>> clip = LoadAudioClip(entry.path());
    ASSERT_TRUE(clip.ok()) << clip.message();
    const AudioClip& sound = **clip;
    EXPECT_GT(sound.length(), 0.005);
    EXPECT_LT(sound.length(), 30.0);
    float peak = 0.0f;
    for (float x : sound.samples()) {
      ASSERT_TRUE(std::isfinite(x));
      peak = std::max(peak, std::abs(x));
    }
    EXPECT_GT(peak, 0.1f);
    EXPECT_LE(peak, 1.0f);
    EXPECT_LT(std::abs(sound.samples().back()), 1e-3f);
  }
  EXPECT_GT(recipes, 0);
}

}  // namespace
}  // namespace nf
