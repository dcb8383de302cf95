/*
 * Turns a sound recipe's JSON into a SoundRecipe, checking types and ranges on the way so that
 * synthesis can use the values as they are. Loading reads the file and hands the document to
 * parsing, which takes the top-level fields and master effects first and then the layers in order,
 * because a layer may start where the one before it ends. The readers share one error collector
 * and carry on with filler values after a bad field. Those fillers stay inside, since a recipe is
 * returned only when no error was recorded. SoundCurve::At is the part used at synthesis time, and
 * it relies on the non-empty, ascending, positive curves built here.
 */
#include "engine/audio/sound_recipe.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <sstream>

#include "engine/audio/audio_clip.h"
#include "engine/core/json_fields.h"
#include "engine/core/json_file.h"

namespace nf {
namespace {

using json_fields::Errors;
using json_fields::ObjectReader;
using json_fields::Range;

// Longest sound a recipe may make; longer ones are ambience, better streamed from a file.
constexpr double kLongestSound = 30.0;

// Both lower limits are above zero because SoundCurve::At divides by a point's value and raises
// the ratio to a power.
constexpr Range kFrequency{1, 20000, "Hz"};
constexpr Range kCutoff{10, 20000, "Hz"};
constexpr Range kCurveTime{0, kLongestSound, "seconds"};

// Accepts a bare number, which becomes a single point at time 0, or a list of pairs. Each path
// returns at least one point, so the assert in SoundCurve::At holds even after an error.
// `fallback` is the real value only when an optional field is absent; otherwise it merely fills in
// for a value already reported as wrong.
SoundCurve ReadCurve(ObjectReader& reader, std::string_view key, Range range, bool required, float fallback) {
  SoundCurve curve;
  const std::string expected = "a number of " + std::string(range.unit) +
                               ", or a list of [seconds, " + std::string(range.unit) + "] pairs with seconds ascending";
  const nlohmann::json* field = required ? reader.Require(key, expected) : reader.Find(key);
  const std::string path = reader.FieldPath(key);
  if (!field) {
    curve.points.push_back({0.0f, fallback});
    return curve;
  }
  if (field->is_number()) {
    const auto value = json_fields::CheckNumber(reader.errors(), *field, path, range);
    curve.points.push_back({0.0f, static_cast<float>(value.value_or(fallback))});
    return curve;
  }
  if (!field->is_array() || field->empty()) {
    reader.errors().Fail(path, expected, field);
    curve.points.push_back({0.0f, fallback});
    return curve;
  }
  for (std::size_t i = 0; i < field->size(); ++i) {
    const nlohmann::json& pair = (*field)[i];
    const std::string pointPath = path + "[" + std::to_string(i) + "]";
    if (!pair.is_array() || pair.size() != 2) {
      reader.errors().Fail(pointPath, "a [seconds, " + std::string(range.unit) + "] pair", &pair);
      // Reading stops at the first bad point, so one mistake does not set off complaints about the
      // points after it.
      break;
    }
    const auto time = json_fields::CheckNumber(reader.errors(), pair[0], pointPath + "[0]", kCurveTime);
    const auto value = json_fields::CheckNumber(reader.errors(), pair[1], pointPath + "[1]", range);
    if (!time || !value) break;
    if (!curve.points.empty() && *time < curve.points.back().time) {
      reader.errors().Fail(pointPath + "[0]", "seconds no earlier than the previous point's", &pair[0]);
      break;
    }
    curve.points.push_back({static_cast<float>(*time), static_cast<float>(*value)});
  }
  // Reached with no points when the very first pair was bad.
  if (curve.points.empty()) curve.points.push_back({0.0f, fallback});
  return curve;
}

// The struct's own initialisers serve as the defaults, for a missing envelope as well as for
// single missing fields, so changing them in the header changes what existing recipes sound like.
SoundEnvelope ReadEnvelope(ObjectReader& layer) {
  SoundEnvelope envelope;
  const nlohmann::json* field = layer.Find("envelope");
  if (!field) return envelope;
  ObjectReader reader(layer.errors(), *field, layer.FieldPath("envelope"));
  constexpr Range kTime{0, kLongestSound, "seconds"};
  envelope.attack = static_cast<float>(reader.Number("attack", envelope.attack, kTime));
  envelope.decay = static_cast<float>(reader.Number("decay", envelope.decay, kTime));
  envelope.sustain = static_cast<float>(reader.Number("sustain", envelope.sustain, {0, 1, ""}));
  envelope.release = static_cast<float>(reader.Number("release", envelope.release, kTime));
  envelope.curve = static_cast<float>(reader.Number("curve", envelope.curve, {0.1, 10, ""}));
  reader.End();
  return envelope;
}

// Without the field the rate stays 0, which synthesis takes as no tremolo. Once the object is
// present, both of its fields are required.
SoundTremolo ReadTremolo(ObjectReader& layer) {
  SoundTremolo tremolo;
  const nlohmann::json* field = layer.Find("tremolo");
  if (!field) return tremolo;
  ObjectReader reader(layer.errors(), *field, layer.FieldPath("tremolo"));
  tremolo.rate = static_cast<float>(reader.RequiredNumber("rate", {0, 100, "Hz"}));
  tremolo.depth = static_cast<float>(reader.RequiredNumber("depth", {0, 1, ""}));
  reader.End();
  return tremolo;
}

SoundRepeat ReadRepeat(ObjectReader& layer) {
  SoundRepeat repeat;
  const nlohmann::json* field = layer.Find("repeat");
  if (!field) return repeat;
  ObjectReader reader(layer.errors(), *field, layer.FieldPath("repeat"));
  const nlohmann::json* count = reader.Require("count", "a whole number from 1 to 64");
  // The type test must come first, as get on a string or list throws. Reading as a signed 64-bit
  // number lets negative counts be caught by the lower limit. A count written as 8.0 is a float
  // and is refused.
  if (count && (!count->is_number_integer() || count->get<std::int64_t>() < 1 || count->get<std::int64_t>() > 64)) {
    reader.Fail("count", "a whole number from 1 to 64");
  } else if (count) {
    repeat.count = count->get<int>();
  }
  repeat.interval = static_cast<float>(reader.RequiredNumber("interval", {0, 10, "seconds"}));
  repeat.gainStep = static_cast<float>(reader.Number("gainStep", repeat.gainStep, {0, 2, ""}));
  repeat.pitchStep = static_cast<float>(reader.Number("pitchStep", repeat.pitchStep, {0.25, 4, ""}));
  repeat.jitter = static_cast<float>(reader.Number("jitter", repeat.jitter, {0, 0.5, ""}));
  reader.End();
  return repeat;
}

// drive, filters, echo and gain: the same fields on a layer and at the top level.
SoundEffects ReadEffects(ObjectReader& reader) {
  SoundEffects effects;
  effects.drive = static_cast<float>(reader.Number("drive", effects.drive, {1, 50, ""}));
  effects.gain = static_cast<float>(reader.Number("gain", effects.gain, {0, 4, ""}));
  if (const nlohmann::json* filters = reader.Find("filters")) {
    if (!filters->is_array()) reader.Fail("filters", "a list of filters");
    // Fail only records the error, so the loop tests for a list again: a plain number has size 1,
    // and indexing it would throw.
    for (std::size_t i = 0; filters->is_array() && i < filters->size(); ++i) {
      ObjectReader filterReader(reader.errors(), (*filters)[i], reader.FieldPath("filters") + "[" + std::to_string(i) + "]");
      SoundFilter filter;
      // The cast depends on the names being listed in the order of FilterKind's enumerators;
      // reorder one and the other must follow. The same holds for NoiseColor and Waveform in
      // ReadLayer.
      filter.kind = static_cast<FilterKind>(filterReader.RequiredChoice("type", {"lowPass", "highPass", "bandPass"}));
      filter.cutoff = ReadCurve(filterReader, "cutoff", kCutoff, true, 1000.0f);
      filter.resonance = static_cast<float>(filterReader.Number("resonance", filter.resonance, {0.1, 20, ""}));
      filterReader.End();
      effects.filters.push_back(std::move(filter));
    }
  }
  if (const nlohmann::json* echoField = reader.Find("echo")) {
    ObjectReader echoReader(reader.errors(), *echoField, reader.FieldPath("echo"));
    SoundEcho echo;
    echo.delay = static_cast<float>(echoReader.RequiredNumber("delay", {0.001, 2, "seconds"}));
    // Feedback stays below 1 so that the repeats die away; the tail length in synthesis divides by
    // its logarithm, which would be 0 at 1.
    echo.feedback = static_cast<float>(echoReader.Number("feedback", echo.feedback, {0, 0.95, ""}));
    echo.mix = static_cast<float>(echoReader.Number("mix", echo.mix, {0, 1, ""}));
    echoReader.End();
    effects.echo = echo;
  }
  return effects;
}

// `previousEnd`: seconds at which the layer before this one (and its copies) ends.
SoundLayer ReadLayer(Errors& errors, const nlohmann::json& value, const std::string& path, double previousEnd) {
  ObjectReader reader(errors, value, path);
  SoundLayer layer;
  const double offset = reader.Number("start", 0.0, {0, kLongestSound, "seconds"});
  const bool afterPrevious = reader.Bool("afterPrevious", false);
  // With previousEnd at 1.2 and "start" at 0.1, the layer starts at 1.3 s. The range above limits
  // only the offset, so the caller checks the resolved end. For the first layer previousEnd is 0
  // and the flag changes nothing.
  layer.start = static_cast<float>(offset + (afterPrevious ? previousEnd : 0.0));
  layer.duration = static_cast<float>(reader.RequiredNumber("duration", {0.001, kLongestSound, "seconds"}));
  const bool hasNoise = value.is_object() && value.contains("noise");
  const bool hasTone = value.is_object() && value.contains("tone");
  // Equal flags mean both sources or neither. The message is held back if something has already
  // failed.
  if (hasNoise == hasTone && reader.ok()) {
    errors.Report(path, "expected exactly one source: \"noise\": \"white\"|\"pink\"|\"brown\" or "
                        "\"tone\": \"sine\"|\"square\"|\"saw\"|\"triangle\"");
  }
  if (hasNoise) {
    NoiseSource noise;
    noise.color = static_cast<NoiseColor>(reader.RequiredChoice("noise", {"white", "pink", "brown"}));
    layer.source = noise;
  } else {
    ToneSource tone;
    tone.wave = static_cast<Waveform>(reader.RequiredChoice("tone", {"sine", "square", "saw", "triangle"}));
    // Frequency is required only if "tone" is there, so a layer with no source at all is not also
    // told that it lacks a frequency.
    tone.frequency = ReadCurve(reader, "frequency", kFrequency, hasTone, 440.0f);
    if (const nlohmann::json* vibrato = reader.Find("vibrato")) {
      ObjectReader vibratoReader(errors, *vibrato, reader.FieldPath("vibrato"));
      tone.vibratoRate = static_cast<float>(vibratoReader.RequiredNumber("rate", {0, 50, "Hz"}));
      // Depth is in twelfths of an octave each way: at 12, a 440 Hz tone swings between 220 and
      // 880 Hz.
      tone.vibratoDepth = static_cast<float>(vibratoReader.RequiredNumber("depth", {0, 12, "semitones"}));
      vibratoReader.End();
    }
    layer.source = std::move(tone);
  }
  layer.envelope = ReadEnvelope(reader);
  layer.tremolo = ReadTremolo(reader);
  layer.repeat = ReadRepeat(reader);
  layer.effects = ReadEffects(reader);
  // End comes after all the reads above, since the format treats fields that nobody asked for as
  // errors.
  reader.End();
  return layer;
}

}  // namespace

float SoundCurve::At(float time) const {
  assert(!points.empty());
  if (time <= points.front().time) return points.front().value;
  if (time >= points.back().time) return points.back().value;
  // The two returns above guarantee a point on each side of `time`. upper_bound finds the first
  // strictly later one, so b.time - a.time is never zero, even where points share a time.
  const auto next = std::upper_bound(points.begin(), points.end(), time,
                                     [](float t, const Point& p) { return t < p.time; });
  const Point& b = *next;
  const Point& a = *(next - 1);
  const float u = (time - a.time) / (b.time - a.time);
  return a.value * std::pow(b.value / a.value, u);
}

Result<SoundRecipe> ParseSoundRecipe(const nlohmann::json& document, std::string_view sourceName) {
  Errors errors{std::string(sourceName)};
  ObjectReader reader(errors, document, "");
  SoundRecipe recipe;
  recipe.name = std::string(sourceName);
  if (const nlohmann::json* description = reader.Find("description"); description && !description->is_string()) {
    reader.Fail("description", "a string");
  }
  if (const nlohmann::json* seed = reader.Find("seed")) {
    // The JSON parser stores non-negative whole numbers as unsigned, so this refuses negatives and
    // fractions. A document built in code from a signed int is refused too.
    if (seed->is_number_unsigned()) {
      recipe.seed = seed->get<std::uint64_t>();
    } else {
      reader.Fail("seed", "a whole number ≥ 0");
    }
  }
  if (const nlohmann::json* samples = reader.Find("samples")) {
    // Twice the longest sound, because the limit on layers below leaves out echo tails, which
    // synthesis caps at 8 s for a layer and 8 s for the master, and the drift that jitter adds.
    constexpr auto kMostSamples = static_cast<std::uint64_t>(kLongestSound * 2 * AudioClip::kSampleRate);
    if (samples->is_number_unsigned() && samples->get<std::uint64_t>() <= kMostSamples) {
      recipe.samples = static_cast<std::size_t>(samples->get<std::uint64_t>());
    } else {
      reader.Fail("samples", "a whole number of samples from 0 to " + std::to_string(kMostSamples));
    }
  }
  if (const nlohmann::json* normalize = reader.Find("normalize")) {
    // The 1.0 is only a filler after a failed check. An absent field leaves the optional empty,
    // and the peak is then not scaled.
    recipe.normalize = static_cast<float>(
        json_fields::CheckNumber(errors, *normalize, "normalize", {0.01, 1, "peak level"}).value_or(1.0));
  }
  if (const nlohmann::json* length = reader.Find("length")) {
    recipe.length = static_cast<float>(
        json_fields::CheckNumber(errors, *length, "length", {0.01, kLongestSound, "seconds"}).value_or(1.0));
  }
  recipe.master = ReadEffects(reader);
  const nlohmann::json* layers = reader.Require("layers", "a list of at least one layer");
  if (layers && (!layers->is_array() || layers->empty())) {
    reader.Fail("layers", "a list of at least one layer");
  } else if (layers) {
    double previousEnd = 0.0;
    // Stops after the first layer with an error, because the next one may depend on its end. An
    // error in the top-level fields means that no layer is read.
    for (std::size_t i = 0; i < layers->size() && errors.ok(); ++i) {
      const std::string path = "layers[" + std::to_string(i) + "]";
      SoundLayer layer = ReadLayer(errors, (*layers)[i], path, previousEnd);
      // The end of the last copy: start 0.5, eight copies 0.13 apart and duration 0.3 give 0.5 +
      // 0.91 + 0.3 = 1.71 s.
      const double end = layer.start + layer.repeat.interval * (layer.repeat.count - 1) + layer.duration;
      // After an error the layer may hold filler values, so its end is not worth judging.
      if (errors.ok() && end > kLongestSound) {
        std::ostringstream text;
        text << "ends at " << end << " s; expected a sound of at most " << kLongestSound << " s";
        errors.Report(path, text.str());
      }
      previousEnd = end;
      recipe.layers.push_back(std::move(layer));
    }
  }
  reader.End();
  if (!errors.ok()) return errors.status();
  return recipe;
}

// A failure to read the file is passed on unchanged. The path becomes both the recipe's name and
// the heading of parse errors.
Result<SoundRecipe> LoadSoundRecipe(const std::filesystem::path& path) {
  Result<nlohmann::json> document = ReadJsonFile(path);
  if (!document) return document.status();
  return ParseSoundRecipe(*document, path.string());
}

}  // namespace nf
