// Sound recipes (assets/audio/*.json): layers of noise and tones shaped by envelopes,
// filters, drive and echo, mixed at start times — how the game makes its own sounds.
// Owns the recipe's structure and loading; the clip loader and tools call it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/status.h"

namespace nf {

// A value that may change over a layer's time: one point is a constant; several are
// joined in log space (so a sweep from 100 to 400 Hz passes 200 Hz half-way).
struct SoundCurve {
  struct Point {
    float time;   // seconds from the start of the layer (or of the sound, for master effects)
    float value;  // > 0, in the field's unit (Hz)
  };
  std::vector<Point> points;  // at least one, times ascending
  float At(float time) const;
};

enum class NoiseColor { White, Pink, Brown };
enum class Waveform { Sine, Square, Saw, Triangle };

struct NoiseSource {
  NoiseColor color = NoiseColor::White;  // white: flat; pink: -3 dB/octave; brown: -6 dB/octave
};

struct ToneSource {
  Waveform wave = Waveform::Sine;  // saw and square are band-limited at their jumps
  SoundCurve frequency;            // Hz, 1–20000
  float vibratoRate = 0.0f;        // Hz of the pitch wobble, 0–50; 0 = none
  float vibratoDepth = 0.0f;       // semitones either side, 0–12
};

// Attack-decay-sustain-release over a layer's duration; the release ends with the layer.
struct SoundEnvelope {
  float attack = 0.002f;   // seconds from silence to full level
  float decay = 0.0f;      // seconds from full level down to `sustain`
  float sustain = 1.0f;    // level held after the decay, 0–1
  float release = 0.005f;  // seconds from the held level to silence at the layer's end
  float curve = 1.0f;      // falling segments follow (1-u)^curve: 1 linear, >1 a sharper drop
};

// Amplitude wobble: level × (1 - depth × (0.5 - 0.5 cos 2π rate t)).
struct SoundTremolo {
  float rate = 0.0f;   // Hz; 0 = none
  float depth = 0.0f;  // 0–1
};

enum class FilterKind { LowPass, HighPass, BandPass };

// A two-pole resonant filter.
struct SoundFilter {
  FilterKind kind = FilterKind::LowPass;  // which side of the cutoff passes
  SoundCurve cutoff;                      // Hz, 10–20000 (the centre, for band-pass)
  float resonance = 0.707f;               // Q, 0.1–20; 0.707 is flat
};

// Feedback delay: each repeat is `feedback` times the one before.
struct SoundEcho {
  float delay = 0.1f;     // seconds between repeats
  float feedback = 0.3f;  // 0–0.95
  float mix = 0.5f;       // level of the first repeat against the dry sound, 0–1
};

// Processing in this order: drive, filters, echo, gain.
struct SoundEffects {
  float drive = 1.0f;  // tanh saturation amount, 1 = none, up to 50
  std::vector<SoundFilter> filters;  // applied one after another
  std::optional<SoundEcho> echo;     // none: no repeats
  float gain = 1.0f;  // linear, 0–4
};

// Plays a layer several times: footsteps, syllables of a laugh.
struct SoundRepeat {
  int count = 1;             // 1–64 copies
  float interval = 0.0f;     // seconds between copy starts
  float gainStep = 1.0f;     // each copy's gain is the previous one's times this
  float pitchStep = 1.0f;    // each copy's frequencies (tones and cutoffs) times this
  float jitter = 0.0f;       // 0–0.5: random ± fraction on each copy's timing, gain and pitch
};

struct SoundLayer {
  // Seconds from the sound's start. In the file, "afterPrevious": true makes "start"
  // count from the end of the previous layer's last copy; loading resolves that here.
  float start = 0.0f;
  float duration = 0.0f;                         // seconds of source, 0.001–30 (echo tails ring on past it)
  std::variant<NoiseSource, ToneSource> source;  // what sounds
  SoundEnvelope envelope;                        // its level over the duration
  SoundTremolo tremolo;                          // its level's wobble
  SoundEffects effects;                          // on each copy, after the envelope
  SoundRepeat repeat;                            // how many copies, how far apart
};

struct SoundRecipe {
  std::string name;                 // the file it came from, for messages
  std::uint64_t seed = 1;           // default seed for noise and jitter
  std::vector<SoundLayer> layers;   // at least one
  SoundEffects master;              // applied to the mix of all layers
  std::optional<float> normalize;   // scale the result so that its peak is this, 0.01–1
  // Seconds: pad with silence or cut to exactly this (for loops). Without it the sound
  // ends where its tail falls below -60 dBFS.
  std::optional<float> length;
  // How many samples synthesis makes of this recipe, written into the file by
  // tools/write_sound_sample_counts and checked by the asset validator. A run that never
  // plays the sound aloud (headless, no device) knows its length from this alone.
  std::optional<std::size_t> samples;
};

Result<SoundRecipe> LoadSoundRecipe(const std::filesystem::path& path);

// `sourceName` heads every error message (normally the file's path).
Result<SoundRecipe> ParseSoundRecipe(const nlohmann::json& document, std::string_view sourceName);

}  // namespace nf

// The file format, field by field (seconds and Hz throughout; unknown fields are errors):
//
//   {"description": "...", "samples": 44100, "seed": 11, "normalize": 0.9, "length": 1.0,
//    "drive": 1, "gain": 1, "filters": [...], "echo": {...},      master effects
//    "layers": [
//      {"noise": "white" | "pink" | "brown",                      one source: noise ...
//       "tone": "sine" | "square" | "saw" | "triangle",           ... or a tone with
//       "frequency": 440 | [[0, 150], [0.15, 45]],                  a constant or a sweep
//       "vibrato": {"rate": 5, "depth": 0.25},                      (depth in semitones)
//       "start": 0, "afterPrevious": false, "duration": 0.3,
//       "envelope": {"attack": 0.002, "decay": 0, "sustain": 1, "release": 0.005, "curve": 1},
//       "tremolo": {"rate": 8, "depth": 0.4},
//       "repeat": {"count": 8, "interval": 0.13, "gainStep": 1, "pitchStep": 1, "jitter": 0},
//       "drive": 1, "gain": 1,
//       "filters": [{"type": "lowPass" | "highPass" | "bandPass", "cutoff": 900 | [[t, hz], ...],
//                    "resonance": 0.707}],
//       "echo": {"delay": 0.1, "feedback": 0.3, "mix": 0.5}}]}
//
// A layer's sweeps (frequency, cutoffs) count time from the start of each copy; the
// master's from the start of the sound. Errors name the file, the field's path
// (layers[2].envelope.attack) and what was expected there.
