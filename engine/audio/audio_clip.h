// AudioClip: a sound as mono float samples at the engine's one sample rate. Loaders
// (WAV files, synthesis recipes) convert into it; the mixer plays it. A clip may be
// deferred: it keeps what makes its samples (a recipe) and renders them once, the first
// time anything asks for them, so a scene loads without rendering sounds it may never
// play. A deferred clip that is told its sample count answers its length without
// rendering, so a run that never plays sounds aloud never renders them. Immutable once
// rendered, and copies share the samples, so voices share it through
// std::shared_ptr<const AudioClip>.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace nf {

class AudioClip {
 public:
  // Every clip and the mixer's output run at this rate (samples per second).
  static constexpr int kSampleRate = 44100;
  // Makes a deferred clip's samples; called once, on whichever thread first asks.
  using Renderer = std::function<std::vector<float>()>;

  AudioClip() = default;
  AudioClip(std::string name, std::vector<float> samples);
  AudioClip(std::string name, Renderer render);
  // A deferred clip whose renderer makes `sampleCount` samples; rendered samples are cut
  // or padded with silence to exactly that count, so the length never changes.
  AudioClip(std::string name, Renderer render, std::size_t sampleCount);

  // Where the clip came from (a file path or a recipe name), for log lines.
  const std::string& name() const { return name_; }
  // Mono samples, nominally -1–1; a deferred clip renders them first.
  std::span<const float> samples() const { return Samples(); }
  // A deferred clip told its count answers without rendering; one not told renders.
  std::size_t sampleCount() const;
  // Seconds (a deferred clip not told its count renders its samples to know).
  double length() const { return static_cast<double>(sampleCount()) / kSampleRate; }
  // The samples exist: always for a clip made from samples, after the first use for a
  // deferred one.
  bool rendered() const;
  // Renders a deferred clip's samples now; nothing for one that has them.
  void Render() const { (void)Samples(); }

 private:
  // Shared by copies, so a deferred clip renders once for all of them.
  struct Storage {
    std::mutex mutex;                // held while rendering
    std::atomic<bool> ready{false};  // `samples` is final
    Renderer render;                 // dropped once rendered
    std::optional<std::size_t> count;  // the samples a deferred clip will have, when known
    std::vector<float> samples;
  };
  const std::vector<float>& Samples() const;

  std::string name_;
  std::shared_ptr<Storage> storage_;  // null: no samples
};

}  // namespace nf
