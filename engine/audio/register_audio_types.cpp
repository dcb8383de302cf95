/*
 * Makes the audio behaviours known to the type registry by name, pairing each listed field and
 * method name with the AudioSource member behind it. The methods listed take no arguments;
 * PlayOneShot, which needs a clip, is not among them.
 */
#include "engine/audio/register_audio_types.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/type_registry.h"

namespace nf {

void RegisterAudioTypes(TypeRegistry& types) {
  types.Register<AudioSource>("AudioSource", [](TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("pitch", &AudioSource::pitch)
        .Field("group", &AudioSource::group)
        .Field("caption", &AudioSource::caption)
        .Method("Play", &AudioSource::Play)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause)
        .Method("Stop", &AudioSource::Stop);
  });
  types.Register<AudioListener>("AudioListener");
}

}  // namespace nf
