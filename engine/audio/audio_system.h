// AudioSystem: the audio module's part in the frame. It owns the mixer that sources
// play their voices on and the world's clip cache. In a window it opens the output
// device (a missing one logs one line and the game goes on silent); headless, and
// without a device, it moves the voices on by each frame's unscaled time so that
// "is playing" answers the same. Recipe clips a scene loaded are rendered one a frame,
// from the frame after the scene change, so that loading stays quick and the sounds are
// ready before they are played. The program adds it once, before the first scene.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip_cache.h"
#include "engine/audio/audio_clip_ref.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/frame_system.h"

namespace nf {

class World;

class AudioSystem final : public FrameSystem {
 public:
  explicit AudioSystem(World& world);
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // Phase 10: the mixer keeps time by the frame's unscaled time (sound ignores the
  // time scale); with a device, the device is the clock and this frees finished one-shots.
  // Then one deferred clip is rendered, except in a frame that changed scenes.
  void EndFrame(World& world) override;
  void BeforeSceneChange(World& world) override;
  // The platform pause holds every sound where it is; its end lets them go on.
  void PlatformPauseChanged(World&, bool paused) override { mixer_.SetHeld(paused); }

  // The listener's volume: 0–1, scales everything the mixer puts out.
  float masterVolume() const { return mixer_.masterVolume(); }
  void SetMasterVolume(float volume) { mixer_.SetMasterVolume(volume); }

  // Captions of the sounds that started playing (AudioSource::caption), numbered from 1
  // in the order they started; the latest kKeptCaptions are kept.
  struct Caption {
    std::uint64_t number;
    std::string text;
  };
  static constexpr std::size_t kKeptCaptions = 16;
  void NoteCaption(std::string text);
  const std::deque<Caption>& captions() const { return captions_; }

  // A clip by asset path, loaded once per world, as scene data would name it.
  Result<AudioClipRef> LoadClip(std::string_view assetPath);

  AudioMixer& mixer() { return mixer_; }
  const AudioClipCache& clips() const { return clips_; }

 private:
  AudioMixer mixer_;
  AudioClipCache clips_;
  bool sceneChanged_ = false;  // in this frame: it has spent its time on the load
  std::deque<Caption> captions_;
  std::uint64_t lastCaption_ = 0;
};

}  // namespace nf
