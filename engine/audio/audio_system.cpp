/*
 * Ties the mixer, clip cache and synthesis worker to the frame. Sources enter sounding_ when they
 * play or resume, and EndFrame updates or drops them before it advances the mixer, so new pitches
 * count in the same frame.
 */
#include "engine/audio/audio_system.h"

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"

namespace nf {

AudioSystem::AudioSystem(World& world) : clips_(world.types(), world.settings().assetDirectory) {
  if (!world.settings().headless) mixer_.OpenDevice(world.log());
}

void AudioSystem::EndFrame(World& world) {
  KeepSoundingSourcesInStep();
  mixer_.Advance(world.time().unscaledDeltaTime);
  // A changed cache size is the sign of newly loaded clips, which saves looking through the cache
  // each frame.
  if (!mixer_.rendersClips() || clips_.size() == clipsHanded_) return;
  clipsHanded_ = clips_.size();
  for (std::shared_ptr<const AudioClip>& clip : clips_.Deferred()) synthesis_.Render(std::move(clip));
}

void AudioSystem::KeepInStep(AudioSource& source) {
  if (source.voice_.keptInStep) return;
  source.voice_.keptInStep = true;
  sounding_.emplace_back(source);
}

void AudioSystem::KeepSoundingSourcesInStep() {
  std::erase_if(sounding_, [this](const Ref<AudioSource>& ref) {
    AudioSource* source = ref.get();
    if (!source) return true;
    if (!mixer_.IsPlaying(source->voice_.id)) {
      // Paused sources leave as well; clearing the flag lets KeepInStep add them again on UnPause.
      source->voice_.keptInStep = false;
      return true;
    }
    source->ApplyFields(mixer_);
    return false;
  });
}

void AudioSystem::NoteCaption(std::string text) {
  captions_.push_back({++lastCaption_, std::move(text)});
  // Numbers go on rising as old entries leave: the 17th caption pushes out number 1.
  if (captions_.size() > kKeptCaptions) captions_.pop_front();
}

Result<AudioClipRef> AudioSystem::LoadClip(std::string_view assetPath) {
  Result<std::shared_ptr<const AudioClip>> loaded = clips_.Load(assetPath);
  if (!loaded) return loaded.status();
  return AudioClipRef{std::string(assetPath), *loaded};
}

}  // namespace nf
