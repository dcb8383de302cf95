/*
 * Plays clips on a pool of reusable voice slots and sums them into one buffer. Callers hold ids,
 * which Find resolves to a slot under the mutex, so a call with an outdated id does nothing.
 * Positions move through MoveOn, driven by Render and, while deviceClock_ is false, by Advance. A
 * finished one-shot gives up its slot only in Advance, so Advance must keep running with a device
 * too. Clips are rendered and dropped outside the lock, because the device callback waits on the
 * same mutex.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/audio/audio_device.h"
#include "engine/core/log.h"

namespace nf {

// Defined here, where AudioDevice is a complete type, since the header only forward-declares it
// and unique_ptr needs the full type to delete it.
AudioMixer::AudioMixer() = default;

AudioMixer::~AudioMixer() { CloseDevice(); }

AudioMixer::Voice* AudioMixer::Find(VoiceId voice) {
  if (voice.generation == 0 || voice.index >= voices_.size()) return nullptr;
  Voice& slot = voices_[voice.index];
  // Both tests count. Once slot 3 of generation 5 is freed, inUse rejects {3, 5}; after reuse as
  // generation 6, the generation test does.
  return slot.inUse && slot.generation == voice.generation ? &slot : nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId voice) const {
  return const_cast<AudioMixer*>(this)->Find(voice);
}

// The caller holds the mutex. Growing voices_ can move every slot, so no Voice pointer or
// reference may be kept across this call.
VoiceId AudioMixer::Allocate() {
  std::uint32_t index = 0;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(voices_.size());
    voices_.emplace_back();
  }
  Voice& voice = voices_[index];
  // Read before the reset below wipes it. After 4294967295 the count goes on at 1, skipping the 0
  // that Find rejects.
  const std::uint32_t generation = voice.generation + 1 == 0 ? 1 : voice.generation + 1;
  voice = Voice{};
  voice.generation = generation;
  voice.inUse = true;
  return VoiceId{index, generation};
}

std::shared_ptr<const AudioClip> AudioMixer::Free(Voice& voice) {
  std::shared_ptr<const AudioClip> clip = std::move(voice.clip);
  voice.inUse = false;
  voice.state = VoiceState::Stopped;
  // The slot index comes from the address, so `voice` must be an element of voices_, not a copy.
  freeSlots_.push_back(static_cast<std::uint32_t>(&voice - voices_.data()));
  return clip;
}

void AudioMixer::Start(Voice& voice) {
  voice.position = 0.0;
  // A voice becomes Playing only with a clip of at least one sample. MoveOn and Render rely on
  // this when they use the clip unchecked.
  voice.state = voice.clip && voice.clip->sampleCount() > 0 ? VoiceState::Playing : VoiceState::Stopped;
}

void AudioMixer::MoveOn(Voice& voice, double samples) {
  const auto count = static_cast<double>(voice.clip->sampleCount());
  voice.position += samples * voice.pitch;
  if (voice.position < count) return;
  if (voice.loop) {
    // Keeps the overshoot so a loop stays in time: in a clip of 100 samples, position 98 plus 3
    // samples at pitch 2 gives 104, which wraps to 4.
    voice.position = std::fmod(voice.position, count);
  } else {
    voice.position = 0.0;
    voice.state = VoiceState::Stopped;
  }
}

VoiceId AudioMixer::CreateVoice() {
  std::lock_guard lock(mutex_);
  return Allocate();
}

void AudioMixer::ReleaseVoice(VoiceId voice) {
  // Locals are destroyed in reverse order, so the mutex is released before the clip is dropped.
  std::shared_ptr<const AudioClip> dropped;
  std::lock_guard lock(mutex_);
  if (Voice* slot = Find(voice)) dropped = Free(*slot);
}

void AudioMixer::SetClip(VoiceId voice, std::shared_ptr<const AudioClip> clip) {
  // A deferred clip renders here, before the lock, so the device callback never waits
  // on synthesis.
  if (clip && rendersClips_) clip->Render();
  // Declared before the lock, so the old clip is freed after the lock is released.
  std::shared_ptr<const AudioClip> dropped = std::move(clip);
  std::lock_guard lock(mutex_);
  Voice* slot = Find(voice);
  if (!slot) return;
  std::swap(slot->clip, dropped);
  slot->state = VoiceState::Stopped;
  // The old position could lie past the end of a shorter new clip.
  slot->position = 0.0;
}

void AudioMixer::SetVolume(VoiceId voice, float volume) {
  // std::clamp hands NaN back unchanged, so the range alone would not keep it out of the mix.
  assert(std::isfinite(volume));
  std::lock_guard lock(mutex_);
  if (Voice* slot = Find(voice)) slot->volume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioMixer::SetLoop(VoiceId voice, bool loop) {
  std::lock_guard lock(mutex_);
  if (Voice* slot = Find(voice)) slot->loop = loop;
}

void AudioMixer::SetPitch(VoiceId voice, float pitch) {
  assert(std::isfinite(pitch));
  std::lock_guard lock(mutex_);
  if (Voice* slot = Find(voice)) slot->pitch = std::clamp(pitch, 0.0f, 4.0f);
}

void AudioMixer::SetGroup(VoiceId voice, SoundGroup group) {
  std::lock_guard lock(mutex_);
  if (Voice* slot = Find(voice)) slot->group = group;
}

void AudioMixer::Play(VoiceId voice) {
  std::lock_guard lock(mutex_);
  if (Voice* slot = Find(voice)) Start(*slot);
}

void AudioMixer::Pause(VoiceId voice) {
  std::lock_guard lock(mutex_);
  Voice* slot = Find(voice);
  // Only a playing voice can pause, so UnPause cannot start one that Start left stopped for want
  // of a clip.
  if (slot && slot->state == VoiceState::Playing) slot->state = VoiceState::Paused;
}

void AudioMixer::UnPause(VoiceId voice) {
  std::lock_guard lock(mutex_);
  Voice* slot = Find(voice);
  if (slot && slot->state == VoiceState::Paused) slot->state = VoiceState::Playing;
}

void AudioMixer::Stop(VoiceId voice) {
  std::lock_guard lock(mutex_);
  if (Voice* slot = Find(voice)) {
    slot->state = VoiceState::Stopped;
    slot->position = 0.0;
  }
}

bool AudioMixer::IsPlaying(VoiceId voice) const {
  std::lock_guard lock(mutex_);
  const Voice* slot = Find(voice);
  return slot && slot->state == VoiceState::Playing;
}

double AudioMixer::Time(VoiceId voice) const {
  std::lock_guard lock(mutex_);
  const Voice* slot = Find(voice);
  // Counts time in the clip, not time heard: after one second at pitch 2 this has moved on by 2.
  return slot ? slot->position / AudioClip::kSampleRate : 0.0;
}

VoiceId AudioMixer::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume, SoundGroup group) {
  assert(std::isfinite(volume));
  if (clip && rendersClips_) clip->Render();  // before the lock, as in SetClip
  std::lock_guard lock(mutex_);
  const VoiceId id = Allocate();
  // Taken after Allocate, which may have moved the slots. With a null or empty clip the voice
  // stays stopped and the next Advance frees it.
  Voice& voice = voices_[id.index];
  voice.oneShot = true;
  voice.clip = std::move(clip);
  voice.volume = std::clamp(volume, 0.0f, 1.0f);
  voice.group = group;
  Start(voice);
  return id;
}

void AudioMixer::SetMasterVolume(float volume) {
  assert(std::isfinite(volume));
  std::lock_guard lock(mutex_);
  masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

float AudioMixer::masterVolume() const {
  std::lock_guard lock(mutex_);
  return masterVolume_;
}

void AudioMixer::SetGroupVolume(SoundGroup group, float volume) {
  assert(std::isfinite(volume));
  std::lock_guard lock(mutex_);
  // Any value other than Music lands on index 0, so an unexpected group cannot index outside the
  // array.
  groupVolumes_[group == SoundGroup::Music ? 1 : 0] = std::clamp(volume, 0.0f, 1.0f);
}

float AudioMixer::groupVolume(SoundGroup group) const {
  std::lock_guard lock(mutex_);
  return groupVolumes_[group == SoundGroup::Music ? 1 : 0];
}

void AudioMixer::SetHeld(bool held) {
  std::lock_guard lock(mutex_);
  held_ = held;
}

bool AudioMixer::held() const {
  std::lock_guard lock(mutex_);
  return held_;
}

void AudioMixer::Advance(double seconds) {
  assert(seconds >= 0.0);
  std::vector<std::shared_ptr<const AudioClip>> dropped;
  std::lock_guard lock(mutex_);
  for (Voice& voice : voices_) {
    if (!voice.inUse) continue;
    if (!deviceClock_ && !held_ && voice.state == VoiceState::Playing) MoveOn(voice, seconds * AudioClip::kSampleRate);
    // Not subject to the hold or the device clock, so a one-shot stopped during a hold is still
    // freed. Free leaves the size of voices_ alone, which keeps this loop valid.
    if (voice.oneShot && voice.state == VoiceState::Stopped) dropped.push_back(Free(voice));
  }
}

void AudioMixer::Render(std::span<float> out) {
  // Cleared before the hold is checked, so a held mixer puts out silence rather than whatever the
  // buffer contained.
  std::fill(out.begin(), out.end(), 0.0f);
  std::lock_guard lock(mutex_);
  if (held_) return;
  for (Voice& voice : voices_) {
    if (!voice.inUse || voice.state != VoiceState::Playing) continue;
    const std::span<const float> samples = voice.clip->samples();
    const std::size_t count = samples.size();
    const float gain = voice.volume * groupVolumes_[voice.group == SoundGroup::Music ? 1 : 0];
    for (float& sample : out) {
      // Linear interpolation between neighbours; a loop's last sample leads to its first.
      const auto index = static_cast<std::size_t>(voice.position);
      // At the end of a clip that does not loop, the last sample is its own neighbour, which
      // avoids reading past the end.
      const std::size_t next = index + 1 < count ? index + 1 : (voice.loop ? 0 : index);
      const auto fraction = static_cast<float>(voice.position - static_cast<double>(index));
      // At position 2.25 between samples of 0.4 and 0.8 this gives 0.4 + 0.4 × 0.25 = 0.5, before
      // gain.
      sample += (samples[index] + (samples[next] - samples[index]) * fraction) * gain;
      MoveOn(voice, 1.0);
      if (voice.state != VoiceState::Playing) break;
    }
  }
  // Limiting comes after the whole sum and the master volume: two voices at 0.8 make 1.6, which a
  // master of 0.5 brings to 0.8 with no clipping.
  for (float& sample : out) sample = std::clamp(sample * masterVolume_, -1.0f, 1.0f);
}

bool AudioMixer::OpenDevice(Log& log) {
  if (device_) return true;
  Result<std::unique_ptr<AudioDevice>> opened = AudioDevice::Open(*this);
  if (!opened) {
    // A machine without sound is no fault of the game: it plays on, silent.
    log.Info("audio: " + opened.message() + "; the game plays without sound");
    return false;
  }
  device_ = std::move(opened.value());
  rendersClips_ = true;
  log.Info("audio: playing through " + device_->description());
  // Advance reads the flag under the lock. From here on it leaves the positions to Render, so time
  // is not counted twice.
  std::lock_guard lock(mutex_);
  deviceClock_ = true;
  return true;
}

void AudioMixer::CloseDevice() {
  if (!device_) return;
  // Done without the mutex, since a callback waiting for it in Render could not finish while this
  // thread held it.
  device_.reset();
  std::lock_guard lock(mutex_);
  deviceClock_ = false;
}

bool AudioMixer::hasDevice() const { return device_ != nullptr; }

}  // namespace nf
