// AudioClip: a sound as mono float samples at the engine's one sample rate. Loaders
// (WAV files, synthesis recipes) convert into it; the mixer plays it. Immutable once
// made, so voices share it through std::shared_ptr<const AudioClip>.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace nf {

class AudioClip {
 public:
  // Every clip and the mixer's output run at this rate (samples per second).
  static constexpr int kSampleRate = 44100;

  AudioClip() = default;
  AudioClip(std::string name, std::vector<float> samples)
      : name_(std::move(name)), samples_(std::move(samples)) {}

  // Where the clip came from (a file path or a recipe name), for log lines.
  const std::string& name() const { return name_; }
  // Mono samples, nominally -1–1.
  std::span<const float> samples() const { return samples_; }
  std::size_t sampleCount() const { return samples_.size(); }
  // Seconds.
  double length() const { return static_cast<double>(samples_.size()) / kSampleRate; }

 private:
  std::string name_;
  std::vector<float> samples_;
};

}  // namespace nf
