// AudioDevice: the SDL output device whose callback thread drains an AudioMixer. Owned
// by the mixer (AudioMixer::OpenDevice); the callback touches nothing but the mixer's
// Render, which takes the mixer's own lock.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/status.h"

namespace nf {

class AudioMixer;

class AudioDevice {
 public:
  // Starts SDL's audio subsystem and the default output device, mono float at
  // AudioClip::kSampleRate (SDL converts to whatever the hardware wants).
  static Result<std::unique_ptr<AudioDevice>> Open(AudioMixer& mixer);
  ~AudioDevice();  // stops the callback thread before returning
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // The driver's name and the stream's rate, for the log.
  const std::string& description() const { return description_; }

 private:
  AudioDevice(std::uint32_t id, std::string description) : id_(id), description_(std::move(description)) {}
  std::uint32_t id_;
  std::string description_;
};

}  // namespace nf
