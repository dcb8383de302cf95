/*
 * Keeps a clip's samples in storage shared by its copies, rendering deferred ones under a mutex on
 * first use and reading finished ones without it.
 */
#include "engine/audio/audio_clip.h"

namespace nf {

AudioClip::AudioClip(std::string name, std::vector<float> samples)
    : name_(std::move(name)), storage_(std::make_shared<Storage>()) {
  storage_->samples = std::move(samples);
  storage_->ready.store(true, std::memory_order_release);
}

AudioClip::AudioClip(std::string name, Renderer render)
    : name_(std::move(name)), storage_(std::make_shared<Storage>()) {
  storage_->render = std::move(render);
}

AudioClip::AudioClip(std::string name, Renderer render, std::size_t sampleCount)
    : AudioClip(std::move(name), std::move(render)) {
  storage_->count = sampleCount;
}

std::size_t AudioClip::sampleCount() const {
  if (storage_ && storage_->count && !storage_->ready.load(std::memory_order_acquire)) return *storage_->count;
  return Samples().size();
}

bool AudioClip::rendered() const { return !storage_ || storage_->ready.load(std::memory_order_acquire); }

const std::vector<float>& AudioClip::Samples() const {
  static const std::vector<float> kNoSamples;
  if (!storage_) return kNoSamples;
  Storage& storage = *storage_;
  if (storage.ready.load(std::memory_order_acquire)) return storage.samples;
  std::lock_guard lock(storage.mutex);
  // Another thread may have rendered while this one waited for the mutex.
  if (!storage.ready.load(std::memory_order_relaxed)) {
    storage.samples = storage.render();
    if (storage.count) storage.samples.resize(*storage.count, 0.0f);
    storage.render = nullptr;
    // Set last: the release store pairs with the acquire loads, so a thread that sees ready also
    // sees the finished samples. If the renderer throws, ready stays false and the next call tries
    // again.
    storage.ready.store(true, std::memory_order_release);
  }
  return storage.samples;
}

}  // namespace nf
