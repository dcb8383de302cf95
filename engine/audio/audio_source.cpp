/*
 * Turns a source's public fields into calls on the mixer. voice_ remembers what the mixer voice
 * was last told, and ApplyFields sends only the differences. Play and UnPause apply the fields
 * first, then join the audio system's list so that later changes follow each frame. One-shots have
 * voices of their own, tracked by id just so Stop can reach them.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"

namespace nf {

AudioSystem* AudioSource::audioSystem() const { return world().GetSystem<AudioSystem>(); }

AudioMixer* AudioSource::mixer() const {
  AudioSystem* system = audioSystem();
  return system ? &system->mixer() : nullptr;
}

bool AudioSource::CanPlay(const char* what) const {
  // OnDisable is what silences a source, and an inactive one would not get that call for a sound
  // begun now.
  if (isActiveAndEnabled()) return true;
  log().Error(std::string("AudioSource on ") + gameObject().path() + ": cannot " + what +
              " while the source is disabled or its object inactive");
  return false;
}

void AudioSource::ApplyFields(AudioMixer& mixer) {
  // A new voice starts with the same defaults as a new voice_, so fields still at their defaults
  // need no call.
  if (voice_.id == VoiceId{}) voice_.id = mixer.CreateVoice();
  // SetClip stops the voice, so calling it without a change would cut the sound off at every
  // frame's end.
  if (voice_.clip != clip.clip) {
    voice_.clip = clip.clip;
    mixer.SetClip(voice_.id, voice_.clip);
  }
  if (voice_.volume != volume) {
    voice_.volume = volume;
    mixer.SetVolume(voice_.id, volume);
  }
  if (voice_.pitch != pitch) {
    voice_.pitch = pitch;
    mixer.SetPitch(voice_.id, pitch);
  }
  if (voice_.loop != loop) {
    voice_.loop = loop;
    mixer.SetLoop(voice_.id, loop);
  }
  if (voice_.group != group) {
    voice_.group = group;
    mixer.SetGroup(voice_.id, group);
  }
}

void AudioSource::Play() {
  if (!CanPlay("Play")) return;
  AudioSystem* audio = audioSystem();
  if (!audio) return;
  ApplyFields(audio->mixer());
  audio->mixer().Play(voice_.id);
  audio->KeepInStep(*this);
  NoteCaption();
}

void AudioSource::NoteCaption() {
  if (caption.empty()) return;
  if (AudioSystem* audio = world().GetSystem<AudioSystem>()) audio->NoteCaption(caption);
}

void AudioSource::Pause() {
  if (AudioMixer* m = mixer()) m->Pause(voice_.id);
}

void AudioSource::UnPause() {
  AudioSystem* audio = audioSystem();
  if (!audio || voice_.id == VoiceId{}) return;
  // If the clip was changed during the pause, this stops the voice and the UnPause below has
  // nothing to resume.
  ApplyFields(audio->mixer());
  audio->mixer().UnPause(voice_.id);
  audio->KeepInStep(*this);
}

void AudioSource::Stop() {
  AudioMixer* m = mixer();
  if (!m) return;
  m->Stop(voice_.id);
  StopOneShots(*m);
}

void AudioSource::StopOneShots(AudioMixer& mixer) {
  for (VoiceId id : voice_.oneShots) mixer.Stop(id);
  voice_.oneShots.clear();
}

void AudioSource::PlayOneShot(const AudioClipRef& oneShot, float volumeScale) {
  if (!CanPlay("PlayOneShot")) return;
  if (!oneShot) {
    log().Error("AudioSource on " + gameObject().path() + ": PlayOneShot was given no clip");
    return;
  }
  AudioMixer* m = mixer();
  if (!m) return;
  // Drops the ids of finished one-shots, so the list does not grow with each sound played.
  std::erase_if(voice_.oneShots, [m](VoiceId id) { return !m->IsPlaying(id); });
  // Volume is fixed at the start: 0.8 × a scale of 2 is limited to 1, and later field changes do
  // not reach this voice.
  const VoiceId id = m->PlayOneShot(oneShot.clip, std::clamp(volume * volumeScale, 0.0f, 1.0f), group);
  m->SetPitch(id, pitch);
  voice_.oneShots.push_back(id);
  NoteCaption();
}

bool AudioSource::isPlaying() const {
  AudioMixer* m = mixer();
  return m && m->IsPlaying(voice_.id);
}

double AudioSource::time() const {
  AudioMixer* m = mixer();
  return m ? m->Time(voice_.id) : 0.0;
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
  AudioMixer* m = mixer();
  if (!m) return;
  m->ReleaseVoice(voice_.id);
  voice_.id = VoiceId{};
  StopOneShots(*m);
}

}  // namespace nf
