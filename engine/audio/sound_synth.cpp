#include "engine/audio/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <span>
#include <vector>

namespace nf {
namespace {

constexpr double kRate = AudioClip::kSampleRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Echo tails stop once a repeat is this quiet, and never ring longer than kLongestTail.
constexpr double kSilence = 0.001;
constexpr double kLongestTail = 8.0;
// Every sound ends with this fade, so a cut tail never clicks.
constexpr double kEndFade = 0.005;
// A tail quieter than this (-60 dBFS) is cut, so a clip lasts as long as it is heard.
constexpr float kAudibleLevel = 0.001f;
// Time-varying filter cutoffs are re-evaluated this often (samples).
constexpr std::size_t kCutoffStep = 16;
// A layer's source is rendered this many samples at a time, one pass per quantity
// (level, frequency, phase, wave), so that only the phase carries from one sample to
// the next and the other passes' samples are worked on side by side.
constexpr std::size_t kBlock = 512;

// SplitMix64: small, fast and the same on every platform, unlike the standard
// distributions, whose output the standard leaves to the library.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [-1, 1).
  float Signed() { return static_cast<float>(static_cast<double>(Next() >> 40) / 8388608.0 - 1.0); }

 private:
  std::uint64_t state_;
};

// Independent random streams per layer and purpose, so that editing one layer leaves
// the noise of the others as it was.
std::uint64_t StreamSeed(std::uint64_t seed, std::size_t layer, std::uint64_t stream) {
  Random mixer(seed ^ (static_cast<std::uint64_t>(layer) << 32) ^ (stream * 0xD1B54A32D192ED03ull));
  return mixer.Next();
}

std::size_t SamplesFor(double seconds) { return static_cast<std::size_t>(std::ceil(std::max(seconds, 0.0) * kRate)); }

// sin(2π × turns), within a few units in the last place of a double. The oscillators
// count their phases in turns, so folding onto a quarter turn is exact and a Taylor
// polynomial to x^21 (first term left out below 2^-59 at π/2) replaces std::sin's
// general argument reduction at a fraction of its cost. Branch-free, so loops over
// many samples run it side by side.
double SinTurns(double turns) {
  // turns less the nearest whole turn (adding and taking away 1.5 × 2^52 rounds to a
  // whole number exactly while |turns| < 2^51), then folded onto [-1/4, 1/4] turn.
  constexpr double kRoundingShift = 6755399441055744.0;
  double r = turns - ((turns + kRoundingShift) - kRoundingShift);
  const double folded = std::copysign(0.5, r) - r;
  r = std::abs(r) > 0.25 ? folded : r;
  const double x = kTwoPi * r;
  const double x2 = x * x;
  double p = 1.0 / 51090942171709440000.0;  // 1/21!
  p = p * x2 - 1.0 / 121645100408832000.0;  // 1/19!
  p = p * x2 + 1.0 / 355687428096000.0;
  p = p * x2 - 1.0 / 1307674368000.0;
  p = p * x2 + 1.0 / 6227020800.0;
  p = p * x2 - 1.0 / 39916800.0;
  p = p * x2 + 1.0 / 362880.0;
  p = p * x2 - 1.0 / 5040.0;
  p = p * x2 + 1.0 / 120.0;
  p = p * x2 - 1.0 / 6.0;
  return x + x * x2 * p;
}

double CosTurns(double turns) { return SinTurns(turns + 0.25); }

// base^exponent for base in 0–1. Envelope curves are whole numbers in practice; those
// multiply out, which differs from std::pow by at most a unit in the last place.
double CurvePower(double base, double exponent) {
  if (exponent == 1.0) return base;
  if (exponent == 2.0) return base * base;
  if (exponent == 3.0) return base * base * base;
  if (exponent == 4.0) {
    const double squared = base * base;
    return squared * squared;
  }
  return std::pow(base, exponent);
}

class NoiseGenerator {
 public:
  NoiseGenerator(NoiseColor color, std::uint64_t seed) : color_(color), random_(seed) {}
  float Next() {
    const float white = random_.Signed();
    switch (color_) {
      case NoiseColor::White:
        return white;
      case NoiseColor::Pink: {
        // Paul Kellet's pink filter: a sum of one-pole low-passes, -3 dB per octave.
        b_[0] = 0.99886f * b_[0] + white * 0.0555179f;
        b_[1] = 0.99332f * b_[1] + white * 0.0750759f;
        b_[2] = 0.96900f * b_[2] + white * 0.1538520f;
        b_[3] = 0.86650f * b_[3] + white * 0.3104856f;
        b_[4] = 0.55000f * b_[4] + white * 0.5329522f;
        b_[5] = -0.7616f * b_[5] - white * 0.0168980f;
        const float pink = b_[0] + b_[1] + b_[2] + b_[3] + b_[4] + b_[5] + b_[6] + white * 0.5362f;
        b_[6] = white * 0.115926f;
        return pink * 0.2f;
      }
      case NoiseColor::Brown:
        // Leaky integration: -6 dB per octave without drifting away from zero.
        b_[0] = (b_[0] + 0.02f * white) / 1.02f;
        return b_[0] * 3.5f;
    }
    return white;
  }

 private:
  NoiseColor color_;
  Random random_;
  float b_[7] = {};
};

// Band-limited step correction for the saw's and square's jumps (fewer aliasing whistles).
double PolyBlep(double phase, double step) {
  if (phase < step) {
    const double t = phase / step;
    return t + t - t * t - 1.0;
  }
  if (phase > 1.0 - step) {
    const double t = (phase - 1.0) / step;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// The wave's value at `phase` (turns, 0–1) for a phase step of `step` turns per sample.
double SawWave(double phase, double step) { return 2.0 * phase - 1.0 - PolyBlep(phase, step); }

double SquareWave(double phase, double step) {
  const double shifted = phase + 0.5;
  const double opposite = shifted >= 1.0 ? shifted - 1.0 : shifted;  // fmod(phase + 0.5, 1), exactly
  return (phase < 0.5 ? 1.0 : -1.0) + PolyBlep(phase, step) - PolyBlep(opposite, step);
}

double TriangleWave(double phase) { return 1.0 - 4.0 * std::abs(phase - 0.5); }

class ToneGenerator {
 public:
  ToneGenerator(const ToneSource& tone, double pitch) : tone_(tone), pitch_(pitch) {}
  // The next out.size() samples (at most kBlock), the first of which is sample `first`.
  void Render(std::size_t first, std::span<float> out) {
    const std::size_t count = out.size();
    double step[kBlock];
    double phase[kBlock];
    if (tone_.frequency.points.size() == 1) {
      std::fill_n(step, count, tone_.frequency.points.front().value * pitch_);
    } else {
      for (std::size_t i = 0; i < count; ++i) {
        step[i] = tone_.frequency.At(static_cast<float>(TimeOf(first + i))) * pitch_;
      }
    }
    if (tone_.vibratoRate > 0.0f) {
      for (std::size_t i = 0; i < count; ++i) {
        step[i] *= std::exp2(tone_.vibratoDepth / 12.0 * SinTurns(tone_.vibratoRate * TimeOf(first + i)));
      }
    }
    for (std::size_t i = 0; i < count; ++i) {
      step[i] = std::min(step[i] / kRate, 0.5);
      phase[i] = phase_;
      phase_ += step[i];
      if (phase_ >= 1.0) phase_ -= 1.0;
    }
    switch (tone_.wave) {
      case Waveform::Sine:
        for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<float>(SinTurns(phase[i]));
        break;
      case Waveform::Square:
        for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<float>(SquareWave(phase[i], step[i]));
        break;
      case Waveform::Saw:
        for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<float>(SawWave(phase[i], step[i]));
        break;
      case Waveform::Triangle:
        for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<float>(TriangleWave(phase[i]));
        break;
    }
  }

 private:
  static double TimeOf(std::size_t sample) { return static_cast<double>(sample) / kRate; }

  const ToneSource& tone_;
  double pitch_;
  double phase_ = 0.0;
};

// A falling segment from `from` to `to` at progress u (0–1).
double Fall(double from, double to, double u, double curve) {
  return to + (from - to) * CurvePower(1.0 - std::clamp(u, 0.0, 1.0), curve);
}

double EnvelopeLevel(const SoundEnvelope& e, double time, double duration) {
  const auto held = [&e](double t) {
    if (t < e.attack) return t / e.attack;
    if (t < e.attack + e.decay) return Fall(1.0, e.sustain, (t - e.attack) / e.decay, e.curve);
    return static_cast<double>(e.sustain);
  };
  const double releaseStart = std::max(duration - e.release, 0.0);
  if (time < releaseStart) return held(time);
  const double level = held(releaseStart);
  if (e.release <= 0.0f) return time < duration ? level : 0.0;
  return Fall(level, 0.0, (time - releaseStart) / e.release, e.curve);
}

// Robert Bristow-Johnson's two-pole filter, transposed direct form II.
class Biquad {
 public:
  void Set(FilterKind kind, double cutoff, double q) {
    const double w0 = kTwoPi * std::clamp(cutoff, 10.0, 0.45 * kRate) / kRate;
    const double cosW = std::cos(w0);
    const double alpha = std::sin(w0) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    switch (kind) {
      case FilterKind::LowPass:
        b0_ = (1.0 - cosW) / 2.0;
        b1_ = 1.0 - cosW;
        b2_ = b0_;
        break;
      case FilterKind::HighPass:
        b0_ = (1.0 + cosW) / 2.0;
        b1_ = -(1.0 + cosW);
        b2_ = b0_;
        break;
      case FilterKind::BandPass:
        b0_ = alpha;
        b1_ = 0.0;
        b2_ = -alpha;
        break;
    }
    b0_ /= a0;
    b1_ /= a0;
    b2_ /= a0;
    a1_ = -2.0 * cosW / a0;
    a2_ = (1.0 - alpha) / a0;
  }
  double Process(double x) {
    const double y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
  }

 private:
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double z1_ = 0, z2_ = 0;
};

double EchoTail(const SoundEffects& effects) {
  if (!effects.echo || effects.echo->mix <= 0.0f) return 0.0;
  const SoundEcho& echo = *effects.echo;
  double repeats = 1.0;
  if (echo.feedback > 0.0f) {
    repeats += std::max(0.0, std::log(kSilence / echo.mix) / std::log(static_cast<double>(echo.feedback)));
  }
  return std::min(std::ceil(repeats) * echo.delay, kLongestTail);
}

// Drive, filters, echo and then `gain`, in place. `pitch` scales the filters' cutoffs.
void ApplyEffects(const SoundEffects& effects, double pitch, double gain, std::vector<float>& buffer) {
  if (effects.drive > 1.0f) {
    const double norm = std::tanh(static_cast<double>(effects.drive));
    for (float& x : buffer) x = static_cast<float>(std::tanh(effects.drive * static_cast<double>(x)) / norm);
  }
  for (const SoundFilter& filter : effects.filters) {
    Biquad biquad;
    const bool sweeps = filter.cutoff.points.size() > 1;
    biquad.Set(filter.kind, filter.cutoff.At(0.0f) * pitch, filter.resonance);
    for (std::size_t i = 0; i < buffer.size(); ++i) {
      if (sweeps && i % kCutoffStep == 0) {
        biquad.Set(filter.kind, filter.cutoff.At(static_cast<float>(static_cast<double>(i) / kRate)) * pitch,
                   filter.resonance);
      }
      buffer[i] = static_cast<float>(biquad.Process(buffer[i]));
    }
  }
  if (effects.echo && effects.echo->mix > 0.0f) {
    const SoundEcho& echo = *effects.echo;
    const std::size_t delay = std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(echo.delay * kRate)));
    // line[n] = x[n] + feedback × line[n - delay]; out[n] = x[n] + mix × line[n - delay].
    std::vector<float> line(buffer.size());
    for (std::size_t i = 0; i < buffer.size(); ++i) {
      const float delayed = i >= delay ? line[i - delay] : 0.0f;
      line[i] = buffer[i] + echo.feedback * delayed;
      buffer[i] += echo.mix * delayed;
    }
  }
  if (gain != 1.0) {
    for (float& x : buffer) x = static_cast<float>(x * gain);
  }
}

// One copy of a layer: its source shaped by envelope and tremolo, then its effects.
std::vector<float> RenderCopy(const SoundLayer& layer, double pitch, double gain, std::uint64_t seed) {
  std::vector<float> buffer(SamplesFor(layer.duration + EchoTail(layer.effects)));
  const std::size_t sourceSamples = std::min(buffer.size(), SamplesFor(layer.duration));
  std::optional<NoiseGenerator> noise;
  std::optional<ToneGenerator> tone;
  if (const auto* source = std::get_if<NoiseSource>(&layer.source)) noise.emplace(source->color, seed);
  if (const auto* source = std::get_if<ToneSource>(&layer.source)) tone.emplace(*source, pitch);
  double level[kBlock];
  float value[kBlock];
  for (std::size_t first = 0; first < sourceSamples; first += kBlock) {
    const std::size_t count = std::min(kBlock, sourceSamples - first);
    for (std::size_t i = 0; i < count; ++i) {
      level[i] = EnvelopeLevel(layer.envelope, static_cast<double>(first + i) / kRate, layer.duration);
    }
    if (layer.tremolo.rate > 0.0f) {
      for (std::size_t i = 0; i < count; ++i) {
        const double time = static_cast<double>(first + i) / kRate;
        level[i] *= 1.0 - layer.tremolo.depth * (0.5 - 0.5 * CosTurns(layer.tremolo.rate * time));
      }
    }
    if (tone) {
      tone->Render(first, std::span<float>(value, count));
    } else {
      for (std::size_t i = 0; i < count; ++i) value[i] = noise->Next();
    }
    for (std::size_t i = 0; i < count; ++i) buffer[first + i] = static_cast<float>(value[i] * level[i]);
  }
  ApplyEffects(layer.effects, pitch, gain, buffer);
  return buffer;
}

}  // namespace

std::vector<float> SynthesizeSamples(const SoundRecipe& recipe, std::uint64_t seed) {
  std::vector<float> mix;
  for (std::size_t index = 0; index < recipe.layers.size(); ++index) {
    const SoundLayer& layer = recipe.layers[index];
    const SoundRepeat& repeat = layer.repeat;
    double pitch = 1.0;
    double gain = layer.effects.gain;
    for (int copy = 0; copy < repeat.count; ++copy) {
      const auto stream = static_cast<std::uint64_t>(copy) * 2;
      Random jitter(StreamSeed(seed, index, stream + 1));
      // The first copy keeps its start, so "start" stays exact; later ones drift.
      const double drift = copy > 0 ? repeat.jitter * jitter.Signed() : 0.0;
      const double start = std::max(0.0, layer.start + repeat.interval * (copy + drift));
      const double copyPitch = pitch * (1.0 + repeat.jitter * jitter.Signed());
      const double copyGain = gain * (1.0 + repeat.jitter * jitter.Signed());
      const std::vector<float> rendered = RenderCopy(layer, copyPitch, copyGain, StreamSeed(seed, index, stream));
      const std::size_t offset = SamplesFor(start);
      if (mix.size() < offset + rendered.size()) mix.resize(offset + rendered.size(), 0.0f);
      for (std::size_t i = 0; i < rendered.size(); ++i) mix[offset + i] += rendered[i];
      pitch *= repeat.pitchStep;
      gain *= repeat.gainStep;
    }
  }
  mix.resize(mix.size() + SamplesFor(EchoTail(recipe.master)), 0.0f);
  ApplyEffects(recipe.master, 1.0, recipe.master.gain, mix);
  if (recipe.normalize) {
    float peak = 0.0f;
    for (float x : mix) peak = std::max(peak, std::abs(x));
    if (peak > 0.0f) {
      const float scale = *recipe.normalize / peak;
      for (float& x : mix) x *= scale;
    }
  }
  if (recipe.length) {
    mix.resize(SamplesFor(*recipe.length), 0.0f);
  } else {
    const auto lastAudible = std::find_if(mix.rbegin(), mix.rend(), [](float x) { return std::abs(x) >= kAudibleLevel; });
    mix.erase(lastAudible.base(), mix.end());
  }
  const std::size_t fade = std::min(mix.size(), SamplesFor(kEndFade));
  for (std::size_t i = 0; i < fade; ++i) {
    mix[mix.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
  }
  for (float& x : mix) x = std::clamp(x, -1.0f, 1.0f);
  return mix;
}

}  // namespace nf
