/*
 * Loads the gun by whole magazine or by single round. Both loaders return false, changing and
 * announcing nothing, when the reserve is empty or the gun is full; otherwise listeners and
 * callbacks hear of the load after the counts have changed.
 */
#include "player/gun.h"

#include <algorithm>

#include "player/gun_listener.h"

namespace nf {

float Gun::LoadPercentage() const {
  return MagazineSize > 0 ? static_cast<float>(LoadedBullets) / static_cast<float>(MagazineSize) : 0.0f;
}

bool Gun::LoadMagazine() {
  if (BulletInventory <= 0 || LoadedBullets >= MagazineSize) return false;
  int32_t loaded = std::min(MagazineSize, BulletInventory);
  LoadedBullets = loaded;
  BulletInventory -= loaded;
  NotifyListeners([](IGunListener& l) { l.OnFullyLoaded(); });
  FullyLoaded.Raise();
  return true;
}

bool Gun::LoadBullet() {
  if (BulletInventory <= 0 || LoadedBullets >= MagazineSize) return false;
  LoadedBullets += 1;
  NotifyListeners([](IGunListener& l) { l.OnBulletLoad(); });
  BulletLoaded.Raise();
  // The round that fills the magazine, say from 9 to 10 of 10, is announced as a loaded bullet and
  // then as a full load.
  if (IsFullyLoaded()) {
    NotifyListeners([](IGunListener& l) { l.OnFullyLoaded(); });
    FullyLoaded.Raise();
  }
  return true;
}

}  // namespace nf
