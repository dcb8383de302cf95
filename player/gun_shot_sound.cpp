#include "player/gun_shot_sound.h"

#include "engine/audio/audio_source.h"

namespace nf {

void GunShotSound::OnFire(float /*delay*/) {
  // The delay spreads the shots of one slow frame over it; a sound a few milliseconds
  // early is not heard as such, so every shot plays at once.
  if (AudioSource* player = source.get()) player->PlayOneShot(currentClip(), currentVolume());
}

}  // namespace nf
