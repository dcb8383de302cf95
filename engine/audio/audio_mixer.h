// AudioMixer: the voices that play clips, mixed to one mono stream under the master
// (listener) volume. Audio sources hold voices; the engine calls Advance every frame and
// the device's callback thread calls Render; with no device Advance alone keeps time.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace nf {

class AudioDevice;
class Log;

// Which of the listener's two volumes a voice answers to besides the master volume: the
// music, or the effects (everything else).
enum class SoundGroup : std::int32_t { Effects = 0, Music = 1 };

// A voice handle: a slot and its generation, so a handle to a released voice (or to a
// one-shot that has finished) is recognised as stale instead of steering another sound.
struct VoiceId {
  std::uint32_t index = 0;       // slot in the mixer
  std::uint32_t generation = 0;  // 0 is never issued: a default VoiceId names no voice
  friend bool operator==(VoiceId, VoiceId) = default;
};

class AudioMixer {
 public:
  AudioMixer();
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;  // the device callback holds its address
  AudioMixer& operator=(const AudioMixer&) = delete;

  // A stopped voice with no clip, volume 1, no loop, pitch 1.
  VoiceId CreateVoice();
  // Stops and frees the voice; its id turns stale. Stale ids are ignored everywhere.
  void ReleaseVoice(VoiceId voice);

  // Changing the clip stops the voice. When the mixer renders clips ahead (it plays
  // through a device), a deferred clip is rendered first, on the calling thread (as
  // PlayOneShot does), so the device callback never synthesises; otherwise only the
  // clip's length is needed and nothing is rendered.
  void SetClip(VoiceId voice, std::shared_ptr<const AudioClip> clip);
  void SetVolume(VoiceId voice, float volume);  // clamped to 0–1
  void SetLoop(VoiceId voice, bool loop);
  void SetPitch(VoiceId voice, float pitch);    // playback speed, clamped to 0–4 (1 = as recorded)
  void SetGroup(VoiceId voice, SoundGroup group);  // Effects for a new voice

  void Play(VoiceId voice);     // from the start of the clip, even if already playing or paused
  void Pause(VoiceId voice);    // holds the position; not playing until UnPause
  void UnPause(VoiceId voice);  // resumes a paused voice; anything else is unchanged
  void Stop(VoiceId voice);     // back to the start
  // False once a non-looping clip has played to its end, and while paused or stopped.
  bool IsPlaying(VoiceId voice) const;
  // Seconds into the clip (0 when stopped).
  double Time(VoiceId voice) const;

  // Plays the clip once on a voice of its own, freed by Advance after the clip ends.
  VoiceId PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume, SoundGroup group = SoundGroup::Effects);

  void SetMasterVolume(float volume);  // clamped to 0–1
  float masterVolume() const;
  // A group's volume, under the master volume: 0–1, 1 at start.
  void SetGroupVolume(SoundGroup group, float volume);  // clamped to 0–1
  float groupVolume(SoundGroup group) const;

  // Held: every voice keeps its place and state and nothing sounds, until released.
  // The platform pause holds the mixer; voices may still be told what to do meanwhile.
  void SetHeld(bool held);
  bool held() const;

  // Called every frame with the unscaled frame time. Without a device this moves every
  // playing voice on; with one, the device's consumption is the clock and this only
  // frees finished one-shots.
  void Advance(double seconds);

  // Mixes the next out.size() samples (mono, AudioClip::kSampleRate) into `out`,
  // overwriting it, and moves the voices on by as much. The device callback's work;
  // tests call it directly.
  void Render(std::span<float> out);

  // Opens the default output device through SDL and lets it drive the mixer. On
  // failure logs one line and returns false; the mixer then goes on keeping time silently.
  bool OpenDevice(Log& log);
  void CloseDevice();
  bool hasDevice() const;
  // Whether voices are given rendered clips: on from OpenDevice; tests and tools that
  // call Render themselves turn it on.
  bool rendersClips() const { return rendersClips_; }
  void SetRendersClips(bool renders) { rendersClips_ = renders; }

 private:
  enum class VoiceState { Stopped, Playing, Paused };

  struct Voice {
    std::uint32_t generation = 0;  // the live id's generation; bumped when released
    bool inUse = false;            // false: on the free list
    bool oneShot = false;          // freed by Advance once it stops
    std::shared_ptr<const AudioClip> clip;  // null: the voice cannot play
    float volume = 1.0f;           // 0–1
    bool loop = false;             // true: wraps to the start instead of stopping
    float pitch = 1.0f;            // playback speed, 0–4
    SoundGroup group = SoundGroup::Effects;
    VoiceState state = VoiceState::Stopped;
    double position = 0.0;         // samples into the clip, 0 ≤ position < sampleCount
  };

  Voice* Find(VoiceId voice);
  const Voice* Find(VoiceId voice) const;
  VoiceId Allocate();
  // Frees the slot; hands back the clip so the caller drops it outside the lock.
  std::shared_ptr<const AudioClip> Free(Voice& voice);
  static void Start(Voice& voice);
  static void MoveOn(Voice& voice, double samples);

  mutable std::mutex mutex_;  // guards everything below; the device callback takes it too
  std::vector<Voice> voices_;
  std::vector<std::uint32_t> freeSlots_;
  float masterVolume_ = 1.0f;
  float groupVolumes_[2] = {1.0f, 1.0f};  // by SoundGroup
  bool held_ = false;         // SetHeld: silence, and no voice moves on
  bool deviceClock_ = false;  // a device's callback is consuming samples
  // Touched by the main thread only; closed first on destruction so no callback
  // outlives the voices.
  std::unique_ptr<AudioDevice> device_;
  bool rendersClips_ = false;  // main thread only
};

}  // namespace nf
