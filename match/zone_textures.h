// ZoneTextures: one zone's set of materials for the mission's zone texture swap, which
// the game keeps as scene data but never applies. Read from GamePlay's zoneTextures.
#pragma once

#include "engine/core/field_codec.h"
#include "engine/render/material_ref.h"

namespace nf {

struct ZoneTextures {
  MaterialRef containerTexture;   // for GamePlay::containerMaterial
  MaterialRef floorTexture;       // for GamePlay::floorMaterial
  MaterialRef hurdleTexture;      // for GamePlay::hurdleMaterial
  MaterialRef roadTexture;        // for GamePlay::roadMaterial
  MaterialRef roadPathTexture;    // for GamePlay::roadPathMaterial
  MaterialRef streetHouseTexture; // for GamePlay::streetHouseMaterial

  static void Fields(StructFields<ZoneTextures>& f) {
    f.Field("containerTexture", &ZoneTextures::containerTexture)
        .Field("floorTexture", &ZoneTextures::floorTexture)
        .Field("hurdleTexture", &ZoneTextures::hurdleTexture)
        .Field("roadTexture", &ZoneTextures::roadTexture)
        .Field("roadPathTexture", &ZoneTextures::roadPathTexture)
        .Field("streetHouseTexture", &ZoneTextures::streetHouseTexture);
  }
};

}  // namespace nf
