// Registers the audio module's component types (AudioSource, AudioListener) with
// their fields and methods for scene files, bindings and SendMessage.
#pragma once

namespace nf {

class TypeRegistry;

void RegisterAudioTypes(TypeRegistry& types);

}  // namespace nf
