// AudioListener: marks the object that hears (the camera). Its volume is the world's
// master volume, kept by the audio system (AudioSystem::masterVolume and
// SetMasterVolume, 0–1), since a world has one pair of ears.
#pragma once

#include "engine/core/component.h"

namespace nf {

class AudioListener final : public Behaviour {};

}  // namespace nf
