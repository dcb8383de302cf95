/*
 * Turns JSON recipes into clips and checks what can be heard in them. Inline recipes go through
 * Parse and SynthesizeSound, and the clip is then measured over time windows: loudness with Rms,
 * pitch with ZeroCrossings, the balance of highs and lows with Brightness. For tones a stricter
 * check derives both a recipe and a reference signal from one ToneLayer and compares them sample
 * by sample. Other tests give ParseSoundRecipe or LoadSoundRecipe bad input and search the error
 * message, and the last one loads the recipes in the asset directory through LoadAudioClip.
 */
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

// A parse error is recorded as a non-fatal failure, because gtest's ASSERT macros need a void
// function. The caller then goes on with an empty recipe.
SoundRecipe Parse(const char* text) {
  Result<SoundRecipe> recipe = ParseSoundRecipe(nlohmann::json::parse(text), "test.json");
  EXPECT_TRUE(recipe.ok()) << recipe.message();
  return recipe.ok() ? std::move(recipe.value()) : SoundRecipe{};
}

// Root mean square of samples [from, to) seconds.
double Rms(const AudioClip& clip, double from, double to) {
  const auto begin = static_cast<std::size_t>(from * AudioClip::kSampleRate);
  // The window is cut to the clip, so one that lies wholly past the end has no samples and gives 0
  // rather than a division by zero.
  const auto end = std::min(clip.sampleCount(), static_cast<std::size_t>(to * AudioClip::kSampleRate));
  double sum = 0.0;
  for (std::size_t i = begin; i < end; ++i) sum += clip.samples()[i] * clip.samples()[i];
  return end > begin ? std::sqrt(sum / static_cast<double>(end - begin)) : 0.0;
}

// Counts sign changes between neighbouring samples. A periodic wave changes sign twice a cycle, so
// the frequency is the count divided by the seconds and by 2. A sample of exactly 0 counts as
// positive.
int ZeroCrossings(const AudioClip& clip, double from, double to) {
  // Starts one sample late because each sample is compared with the one before it; at 0 that would
  // read index -1.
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
  // Dividing by the power cancels loudness: doubling the samples quadruples both sums. A constant
  // signal gives 0, one that alternates between +1 and -1 gives 4, and independent random samples
  // average about 2.
  double diff = 0.0, power = 0.0;
  for (std::size_t i = 1; i < clip.sampleCount(); ++i) {
    const double d = clip.samples()[i] - clip.samples()[i - 1];
    diff += d * d;
    power += clip.samples()[i] * clip.samples()[i];
  }
  return diff / power;
}

// The recipe mixes noise, repeat jitter, a resonant sweep, drive and echo, so a seed or state that
// leaked between renders in one of these stages would show up as differing samples.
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
  // Fatal, because std::equal below takes only the start of b and reads as many samples from it as
  // a has.
  ASSERT_EQ(a.sampleCount(), b.sampleCount());
  EXPECT_TRUE(std::equal(a.samples().begin(), a.samples().end(), b.samples().begin()));
  ASSERT_GT(c.sampleCount(), 0u);
  // The seed may move the jittered repeats and with them the clip's end, so only the common length
  // is compared. An empty range would count as equal, hence the check that c has samples.
  const std::size_t shared = std::min(a.sampleCount(), c.sampleCount());
  EXPECT_FALSE(std::equal(a.samples().begin(), a.samples().begin() + static_cast<std::ptrdiff_t>(shared),
                          c.samples().begin()));
}

TEST(SoundRecipe, AToneSoundsAtItsFrequencyAndSweeps) {
  const AudioClip steady = SynthesizeSound(Parse(R"({"layers": [{"tone": "sine", "frequency": 440, "duration": 1}]})"));
  EXPECT_NEAR(steady.length(), 1.0, 1e-3);
  // 440 cycles with two crossings each make 880; the tolerance covers the crossings at the clip's
  // edges.
  EXPECT_NEAR(ZeroCrossings(steady, 0.0, 1.0), 880, 3);

  // Each window below reads the pitch near its middle, where the sweep is at 100 * 4^t Hz: 107 at
  // 0.05 s, 200 at 0.5 s and 373 at 0.95 s. One crossing more or less in 0.1 s shifts the result
  // by 5 Hz, so the tolerances allow only a few.
  const AudioClip sweep = SynthesizeSound(
      Parse(R"({"layers": [{"tone": "square", "frequency": [[0, 100], [1, 400]], "duration": 1}]})"));
  // Log-space sweep: 100 Hz at the start, 200 Hz half-way, 400 Hz at the end.
  EXPECT_NEAR(ZeroCrossings(sweep, 0.0, 0.1) / 0.1 / 2.0, 107, 12);
  EXPECT_NEAR(ZeroCrossings(sweep, 0.45, 0.55) / 0.1 / 2.0, 200, 15);
  EXPECT_NEAR(ZeroCrossings(sweep, 0.9, 1.0) / 0.1 / 2.0, 373, 25);
}

// A tone layer's samples as the plain per-sample formulas give them: the phase in turns
// stepped by frequency / rate, the wave read at the phase, the envelope's falling
// segments as (1 - u)^curve, tremolo and vibrato as cosines and sines of their rate.
struct ToneLayer {
  // Must be "sine", "saw", "square" or "triangle": the reference compares these names and stays
  // silent for another one.
  const char* wave;
  float frequency;     // Hz
  // The exponent of the falling segments: 1 is a straight line, and with 2 the level half-way
  // through a release is already down to a quarter.
  float curve;         // the envelope's
  float vibratoRate;   // Hz, 0: none
  float tremoloRate;   // Hz, 0: none
};
// These constants repeat the literals inside ToneLayerRecipe's JSON. Change both together, or the
// reference describes a different sound from the one rendered.
constexpr float kLayerSeconds = 0.5f;
constexpr float kAttack = 0.01f, kDecay = 0.2f, kSustain = 0.5f, kRelease = 0.1f;
// The vibrato depth is in semitones and the tremolo depth is the share of the level taken away at
// its lowest point.
constexpr float kVibratoDepth = 0.5f, kTremoloDepth = 0.4f;

// std::to_string writes six decimals, which is enough here for the same float to be read back:
// 261.63f becomes 261.630005. Vibrato and tremolo are written even when off, with a rate of 0.
std::string ToneLayerRecipe(const ToneLayer& layer) {
  return std::string(R"({"layers": [{"tone": ")") + layer.wave + R"(", "frequency": )" +
         std::to_string(layer.frequency) + R"(, "duration": 0.5, "envelope": {"attack": 0.01, "decay": 0.2, )" +
         R"("sustain": 0.5, "release": 0.1, "curve": )" + std::to_string(layer.curve) + R"(}, "vibrato": {"rate": )" +
         std::to_string(layer.vibratoRate) + R"(, "depth": 0.5}, "tremolo": {"rate": )" +
         std::to_string(layer.tremoloRate) + R"(, "depth": 0.4}}]})";
}

// Works in double throughout, so that its own rounding stays far below the float differences the
// test looks for.
std::vector<float> ReferenceToneLayer(const ToneLayer& layer) {
  const double rate = AudioClip::kSampleRate;
  const double twoPi = 2.0 * std::acos(-1.0);
  // Goes from `from` at u = 0 to `to` at u = 1. The clamp keeps the base of pow from going
  // negative, which with a fractional curve such as 2.5 would give NaN. From 1 to 0.5 with curve
  // 2, the middle is 0.5 + 0.5 * 0.25 = 0.625.
  const auto fall = [&layer](double from, double to, double u) {
    return to + (from - to) * std::pow(1.0 - std::clamp(u, 0.0, 1.0), static_cast<double>(layer.curve));
  };
  // The level as if the note were never released: a straight attack to 1, the curved decay, then
  // the sustain level.
  const auto held = [&fall](double t) {
    if (t < kAttack) return t / kAttack;
    if (t < kAttack + kDecay) return fall(1.0, kSustain, (t - kAttack) / kDecay);
    return static_cast<double>(kSustain);
  };
  // A polynomial correction that rounds off a jump at the phase wrap over one sample on each side,
  // to reduce aliasing. It rises from 0 to 1 just before the wrap and from -1 back to 0 after it.
  // A saw at phase 0 thus reads -1 - (-1) = 0, the middle of its jump.
  const auto blep = [](double phase, double step) {
    if (phase < step) return 2.0 * (phase / step) - (phase / step) * (phase / step) - 1.0;
    if (phase > 1.0 - step) return ((phase - 1.0) / step + 1.0) * ((phase - 1.0) / step + 1.0);
    return 0.0;
  };
  const std::string wave = layer.wave;
  std::vector<float> samples(static_cast<std::size_t>(std::ceil(kLayerSeconds * rate)));
  double phase = 0.0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    // The release lies inside the duration, so it starts at 0.4 s here. It falls from whatever
    // level is held at that moment, which keeps the envelope free of a step.
    const double releaseStart = static_cast<double>(kLayerSeconds) - kRelease;
    double level = t < releaseStart ? held(t) : fall(held(releaseStart), 0.0, (t - releaseStart) / kRelease);
    // Starts at full level and dips to 0.6 half a tremolo cycle later. At rate 0 the cosine stays
    // 1 and the factor is 1.
    level *= 1.0 - kTremoloDepth * (0.5 - 0.5 * std::cos(twoPi * layer.tremoloRate * t));
    // Dividing semitones by 12 gives octaves for exp2, so half a semitone swings the pitch by
    // about 3 percent: 440 Hz peaks near 453. At rate 0 the sine is 0 and the frequency is
    // unchanged.
    const double frequency =
        layer.frequency * std::exp2(kVibratoDepth / 12.0 * std::sin(twoPi * layer.vibratoRate * t));
    // Half a turn per sample is the highest frequency the rate can carry. The cap also means that
    // one subtraction is enough to wrap the phase below.
    const double step = std::min(frequency / rate, 0.5);
    double value = 0.0;
    if (wave == "sine") value = std::sin(twoPi * phase);
    if (wave == "saw") value = 2.0 * phase - 1.0 - blep(phase, step);
    // A square has two jumps. The upward one at phase 0 adds the correction; the downward one at
    // phase 0.5 subtracts it, with the phase shifted by half a turn.
    if (wave == "square") value = (phase < 0.5 ? 1.0 : -1.0) + blep(phase, step) - blep(std::fmod(phase + 0.5, 1.0), step);
    if (wave == "triangle") value = 1.0 - 4.0 * std::abs(phase - 0.5);
    phase += step;
    if (phase >= 1.0) phase -= 1.0;
    // The wave is rounded to float before the level is applied and the product is rounded again.
    // The order matters, because the comparison is tight enough to notice single float steps.
    samples[i] = static_cast<float>(static_cast<float>(value) * level);
  }
  return samples;
}

TEST(SoundRecipe, ToneLayersFollowThePlainFormulasToTheLastBitsOfAFloat) {
  const ToneLayer layers[] = {
      {"sine", 440.0f, 1.0f, 0.0f, 0.0f},      {"sine", 1244.5f, 2.0f, 5.0f, 0.0f},
      {"saw", 55.0f, 1.0f, 0.0f, 0.3f},        {"square", 261.63f, 3.0f, 0.0f, 8.0f},
      {"triangle", 1046.5f, 4.0f, 6.0f, 0.0f}, {"saw", 180.0f, 2.5f, 4.0f, 32.0f},
  };
  // The sound's last 5 ms fade out and its silent tail is cut: compare before that.
  const auto fade = static_cast<std::size_t>(std::ceil(0.005 * AudioClip::kSampleRate));
  for (const ToneLayer& layer : layers) {
    SCOPED_TRACE(ToneLayerRecipe(layer));
    const AudioClip clip = SynthesizeSound(Parse(ToneLayerRecipe(layer).c_str()));
    const std::vector<float> reference = ReferenceToneLayer(layer);
    // Besides catching a clip that is far too short, this keeps the unsigned subtraction of the
    // fade on the next line from wrapping below zero.
    ASSERT_GT(clip.sampleCount(), reference.size() / 2);
    const std::size_t compared = std::min(clip.sampleCount(), reference.size()) - fade;
    double worst = 0.0;
    for (std::size_t i = 0; i < compared; ++i) {
      worst = std::max(worst, static_cast<double>(std::abs(clip.samples()[i] - reference[i])));
    }
    // Floats just below 1 are about 6e-8 apart, so there the bound allows a difference of one step
    // but not two.
    EXPECT_LT(worst, 1e-7) << "more than the last bits of a float near full scale";
  }
}

TEST(SoundRecipe, FiltersCutTheHighsOrTheLows) {
  const double plain = Brightness(SynthesizeSound(Parse(R"({"layers": [{"noise": "white", "duration": 0.5}]})")));
  const double low = Brightness(SynthesizeSound(Parse(
      R"({"layers": [{"noise": "white", "duration": 0.5, "filters": [{"type": "lowPass", "cutoff": 500}]}]})")));
  const double high = Brightness(SynthesizeSound(Parse(
      R"({"layers": [{"noise": "white", "duration": 0.5, "filters": [{"type": "highPass", "cutoff": 8000}]}]})")));
  const double brown = Brightness(SynthesizeSound(Parse(R"({"layers": [{"noise": "brown", "duration": 0.5}]})")));
  // With white noise near 2 on this scale, the bounds are roughly 0.1 for the dull sounds and 2.4
  // for the high-passed one.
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
  // A sine at full level has an RMS of 1 / sqrt(2) = 0.707, and at the sustain level of 0.5 half
  // that, 0.354. The windows hold whole cycles, 3 and 15 of them at 300 Hz, and the second lies
  // between the end of the decay and the start of the release.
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
  // The repeats start at 0, 0.2 and 0.4 s and last 0.05 s, which puts the end at 0.45 s.
  EXPECT_NEAR(clip.length(), 0.45, 0.002);
  float peak = 0.0f;
  for (float x : clip.samples()) peak = std::max(peak, std::abs(x));
  EXPECT_NEAR(peak, 0.5f, 1e-6);
  // Each repeat is half as loud as the one before, giving 1, 0.5 and 0.25. Ratios are compared
  // because normalizing scales the whole clip by one factor.
  EXPECT_NEAR(Rms(clip, 0.2, 0.25) / Rms(clip, 0.0, 0.05), 0.5, 0.05);
  EXPECT_NEAR(Rms(clip, 0.4, 0.45) / Rms(clip, 0.0, 0.05), 0.25, 0.03);
  EXPECT_LT(Rms(clip, 0.06, 0.19), 1e-6);
}

TEST(SoundRecipe, BadRecipesNameTheFileTheFieldAndWhatWasExpected) {
  struct Case {
    const char* json;
    const char* fragment;
  };
  // Each text must be valid JSON, since the parse call in the loop throws otherwise; only the
  // recipe in it is wrong. Indices in the field paths count from 0. The misspelled "frequncy" case
  // also fixes an order: the missing field is reported rather than the unknown one.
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
      {R"({"samples": -1, "layers": [{"noise": "white", "duration": 1}]})", "samples: expected a whole number of samples"},
      {R"({"samples": 1.5, "layers": [{"noise": "white", "duration": 1}]})", "samples: expected a whole number of samples"},
      {R"({"samples": 99999999, "layers": [{"noise": "white", "duration": 1}]})",
       "samples: expected a whole number of samples from 0 to 2646000"},
      {R"({"layers": [{"noise": "white", "duration": 1}], "volume": 1})", R"((top level): unknown field "volume")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    Result<SoundRecipe> recipe = ParseSoundRecipe(nlohmann::json::parse(c.json), "assets/audio/bad.json");
    ASSERT_FALSE(recipe.ok());
    // rfind with position 0 can match only at the start, so this checks that the message begins
    // with the file name.
    EXPECT_EQ(recipe.message().rfind("assets/audio/bad.json: ", 0), 0u) << recipe.message();
    EXPECT_NE(recipe.message().find(c.fragment), std::string::npos) << recipe.message();
  }
}

TEST(SoundRecipe, AFileThatIsNotJsonIsAnErrorNamingTheFile) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "nightfort-audio-broken-recipe.json";
  {
    // The inner block closes the stream, so the text is on disk before LoadSoundRecipe opens the
    // file.
    std::ofstream out(path);
    out << R"({"layers": [)";
  }
  Result<SoundRecipe> recipe = LoadSoundRecipe(path);
  // Removed before the assertions, so that a failing one does not leave the file behind.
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
      // Checked before the peak is updated, because std::max keeps the old peak when compared with
      // a NaN and would hide it.
      ASSERT_TRUE(std::isfinite(x));
      peak = std::max(peak, std::abs(x));
    }
    EXPECT_GT(peak, 0.1f);
    EXPECT_LE(peak, 1.0f);
    EXPECT_LT(std::abs(sound.samples().back()), 1e-3f);
  }
  // Without this the test would pass on a directory that holds no recipes.
  EXPECT_GT(recipes, 0);
}

}  // namespace
}  // namespace nf
