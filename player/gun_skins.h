// GunSkins: puts the skin the player chose in the armory on every gun of the inventory when
// the mission starts. It reads the gun catalogue (the same file the armory reads) and, per
// gun, the stored name + "SelectedTexturePref", and gives the gun's catalogue materials —
// which the gun models name — that skin's texture. A stored index the gun has no skin for
// shows the default skin (0), with an information line.
#pragma once

#include "engine/core/component.h"
#include "state/gun_catalogue.h"

namespace nf {

class GunSkins final : public Behaviour {
 public:
  GunCatalogue catalogue;  // the catalogue file, "catalogue/guns.json"

  void Start() override;
};

}  // namespace nf
