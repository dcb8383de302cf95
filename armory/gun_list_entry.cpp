/*
 * Rereads the owned flag on every LateUpdate and writes the label only while its text is not yet
 * kOwnedText.
 */
#include "armory/gun_list_entry.h"

#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/text.h"
#include "state/profile_keys.h"

namespace nf {

void GunListEntry::LateUpdate() {
  if (!priceLabel || world().prefs().GetInt(ProfileKeys::GunOwned(gunName)) != 1) return;
  if (priceLabel->text != kOwnedText) priceLabel->text = kOwnedText;
}

}  // namespace nf
