/*
 * Checks the audio system's captions every frame and puts the newest on the Text until its hold
 * time has passed.
 */
#include "settings/subtitles.h"

#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/text.h"
#include "settings/game_settings.h"

namespace nf {

void Subtitles::Update() {
  Text* line = GetComponent<Text>();
  const AudioSystem* audio = world().GetSystem<AudioSystem>();
  if (!line || !audio) return;
  const double now = time().unscaledTime;
  const bool on = ReadSetting(world().prefs(), *FindSetting(settings_keys::kSubtitles)) != 0;
  for (const AudioSystem::Caption& caption : audio->captions()) {
    if (caption.number <= shown_) continue;
    // Recorded even while subtitles are off, so that turning them on does not bring up captions
    // from earlier sounds.
    shown_ = caption.number;
    if (!on) continue;
    line->text = caption.text;
    until_ = now + holdSeconds;
  }
  if (!on || now >= until_) line->text.clear();
}

}  // namespace nf
