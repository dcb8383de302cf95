#include "engine/audio/audio_system.h"

#include "engine/core/world.h"

namespace nf {

AudioSystem::AudioSystem(World& world) : clips_(world.types(), world.settings().assetDirectory) {
  if (!world.settings().headless) mixer_.OpenDevice(world.log());
}

void AudioSystem::EndFrame(World& world) {
  mixer_.Advance(world.time().unscaledDeltaTime);
  if (!sceneChanged_) clips_.RenderNextDeferred();
  sceneChanged_ = false;
}

void AudioSystem::BeforeSceneChange(World&) { sceneChanged_ = true; }

void AudioSystem::NoteCaption(std::string text) {
  captions_.push_back({++lastCaption_, std::move(text)});
  if (captions_.size() > kKeptCaptions) captions_.pop_front();
}

Result<AudioClipRef> AudioSystem::LoadClip(std::string_view assetPath) {
  Result<std::shared_ptr<const AudioClip>> loaded = clips_.Load(assetPath);
  if (!loaded) return loaded.status();
  return AudioClipRef{std::string(assetPath), *loaded};
}

}  // namespace nf
