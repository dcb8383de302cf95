// Details: one gun of the armory's catalogue — the catalogue file's record of it
// (state/gun_catalogue.h) with the gun's model on display in the armory scene.
#pragma once

#include "engine/core/object.h"
#include "state/gun_catalogue.h"

namespace nf {

class GameObject;

struct Details : GunCatalogueEntry {
  Ref<GameObject> garageObject;  // the gun's model on the stand; only the selected gun's is active
};

}  // namespace nf
