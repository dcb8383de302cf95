// AudioSource: a behaviour that plays clips on a voice of the audio system's mixer —
// its own clip with Play/Pause/Stop, and one-shots on voices of their own. It keeps
// time without a device, so isPlaying turns false when a clip has played out,
// headless too. Deactivating or removing it stops its sounds; an Instantiate copy
// gets a voice of its own when it first plays.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip_ref.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/component.h"

namespace nf {

class AudioSystem;

class AudioSource final : public Behaviour {
 public:
  AudioClipRef clip;        // what Play plays; changing it stops the sound
  float volume = 1.0f;      // 0–1, times the listener's volume
  bool loop = false;        // true: the clip starts over at its end until stopped
  bool playOnAwake = true;  // plays the clip each time the source becomes active and enabled
  float pitch = 1.0f;       // playback speed, 0–4 (1 = as recorded); it shortens or stretches the sound
  // Which of the listener's volumes besides the master it answers to (scene data: 0
  // effects, 1 music); its one-shots too.
  SoundGroup group = SoundGroup::Effects;
  // What the sound is, for subtitles ("[A wolf howls]"): each Play and PlayOneShot hands
  // it to the audio system's captions. Empty: the sound has no subtitle.
  std::string caption;

  // Field changes reach the voice at Play and UnPause, and while it plays by the end of
  // every frame (the audio system keeps sounding sources in step).
  void Play();       // from the start, even if playing
  void Pause();      // holds the position; not playing until UnPause
  void UnPause();    // resumes a paused clip
  void Stop();       // stops the clip and the source's one-shots
  // Plays `oneShot` once over whatever is playing, at volume × volumeScale.
  void PlayOneShot(const AudioClipRef& oneShot, float volumeScale = 1.0f);
  // The clip is playing: not paused, stopped or played out.
  bool isPlaying() const;
  // Seconds into the clip.
  double time() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AudioSystem;

  // What the voice was last told. A copy starts with none: Instantiate copies get a
  // voice of their own instead of steering the original's.
  struct Voice {
    Voice() = default;
    Voice(const Voice&) : Voice() {}
    Voice& operator=(const Voice&) = delete;

    VoiceId id;                              // default: not created yet
    std::shared_ptr<const AudioClip> clip;   // the clip the voice holds
    float volume = 1.0f;                     // the voice's volume, pitch and loop flag
    float pitch = 1.0f;
    bool loop = false;
    SoundGroup group = SoundGroup::Effects;
    std::vector<VoiceId> oneShots;           // still sounding, as far as we know
    bool keptInStep = false;                 // on the audio system's list of sounding sources
  };

  // The world's audio system and its mixer, or nullptr when the world has none.
  AudioSystem* audioSystem() const;
  AudioMixer* mixer() const;
  // Creates the voice if needed and hands it the current field values.
  void ApplyFields(AudioMixer& mixer);
  void StopOneShots(AudioMixer& mixer);
  bool CanPlay(const char* what) const;
  void NoteCaption();

  Voice voice_;
};

}  // namespace nf
