// GunShotSound: the report of a gun's shot. It hears the gun's fire notices on its own
// object and plays the shot as a one-shot through `source`, so quick shots overlap as
// they would; a fitted silencer (GunSilencer) switches it to the muffled shot.
#pragma once

#include "engine/audio/audio_clip_ref.h"
#include "engine/core/component.h"
#include "player/gun_listener.h"

namespace nf {

class AudioSource;

class GunShotSound final : public Behaviour, public IGunListener {
 public:
  Ref<AudioSource> source;      // plays the shots; its own volume and pitch scale them
  AudioClipRef shotClip;        // the open shot
  float shotVolume = 1;         // the open shot's loudness, 0–1
  AudioClipRef silencedClip;    // the shot through a silencer
  float silencedVolume = 0.3f;  // its loudness, 0–1, below shotVolume
  bool silenced = false;        // state: a silencer is fitted

  void OnFire(float delay) override;
  // What the next shot sounds like: the silenced clip and volume while `silenced`.
  const AudioClipRef& currentClip() const { return silenced ? silencedClip : shotClip; }
  float currentVolume() const { return silenced ? silencedVolume : shotVolume; }
};

}  // namespace nf
