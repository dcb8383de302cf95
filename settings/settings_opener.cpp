/*
 * Creates the settings screen from its prefab and remembers the copy, so repeated presses do not
 * stack screens.
 */
#include "settings/settings_opener.h"

#include "engine/core/world.h"

namespace nf {

void SettingsOpener::OpenSettings() {
  if (opened_) return;
  if (!screen) {
    log().Error("SettingsOpener on " + gameObject().path() + ": no settings screen to open");
    return;
  }
  opened_ = &world().Instantiate(*screen);
}

}  // namespace nf
