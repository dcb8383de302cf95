// AudioSystem: the audio module's part in the frame. It owns the mixer that sources
// play their voices on and the world's clip cache. In a window it opens the output
// device (a missing one logs one line and the game goes on silent); headless, and
// without a device, it moves the voices on by each frame's unscaled time so that
// "is playing" answers the same. A recipe clip's samples are made only when sounds play
// aloud (the mixer has a device): at the end of the frame that loaded it, it is handed
// to a synthesis worker, so loading stays quick, no frame waits on synthesis and the
// sound is ready before it is played. Headless and silent runs never render a recipe
// (its length is known from the file). The program adds it once, before the first scene.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip_cache.h"
#include "engine/audio/audio_clip_ref.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/clip_synthesis_worker.h"
#include "engine/core/frame_system.h"
#include "engine/core/object.h"

namespace nf {

class AudioSource;
class World;

class AudioSystem final : public FrameSystem {
 public:
  explicit AudioSystem(World& world);
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // Phase 10: the sounding sources' field changes reach their voices; the mixer keeps
  // time by the frame's unscaled time (sound ignores the time scale); with a device, the
  // device is the clock and this frees finished one-shots.
  // Then, when sounds play aloud, clips loaded since the last frame go to the worker.
  void EndFrame(World& world) override;
  // Blocks until the worker has rendered every clip handed to it.
  void WaitForSynthesis() { synthesis_.Wait(); }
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
  // Puts a source that has just started or resumed its clip on the list of sources whose
  // fields reach their voices at the end of every frame. A source leaves the list once its
  // clip no longer plays: the rest, which are most of a level's, cost a frame nothing.
  void KeepInStep(AudioSource& source);
  const AudioClipCache& clips() const { return clips_; }

 private:
  // Hands the sounding sources' fields to their voices; drops those no longer sounding.
  void KeepSoundingSourcesInStep();

  AudioMixer mixer_;
  AudioClipCache clips_;
  std::vector<Ref<AudioSource>> sounding_;  // the sources kept in step
  std::size_t clipsHanded_ = 0;  // the cache's size when its clips last went to the worker
  std::deque<Caption> captions_;
  std::uint64_t lastCaption_ = 0;
  // Declared last: destroyed (joined) first, while the clips it renders still exist.
  ClipSynthesisWorker synthesis_;
};

}  // namespace nf
