// GunCatalogue: the guns of the game as content — names, prices, property bars, upgrade and
// skin prices, the materials that take a skin and the skins themselves — read from one file
// (assets/catalogue/guns.json) that the armory and the mission's player both name. A gun's
// position in the file is its gun index everywhere: the armory's lists, the stored
// "SelectedVehicle" and the player's weapon inventory.
//
// The file: {"diamondPrice": int, "guns": [gun, …]} with at least kMinGuns guns, each
//   {"name", "unlocked", "price", "priceInDiamond", "scope", "range", "stability", "magzine",
//    "damage", "scopePropertyBarValue", "rangePropertyBarValue", "stabilityPropertyBarValue",
//    "magzinePropertyBarValue", "damagePropertyBarValue", "objectPropertyBarValue",
//    "scopePrice", "rangePrice", "StabilityPrice", "magzinePrice", "damagePrice",
//    "silencerPrice", "GunMaterial", "GunTexture", "texturePrice"}
// Every key is required; unknown keys are errors. Prices are whole numbers ≥ 0, each
// upgrade price array has exactly kUpgradeLevels elements, bar values are 0–1, names are
// unique and not empty, there is at least one skin and one price per skin.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/render/material_ref.h"
#include "engine/render/texture_ref.h"

namespace nf {

struct GunCatalogueEntry {
  std::string name;            // display name and the prefix of the gun's stored keys; unique
  bool unlocked = false;       // given free: the armory stores it as owned when it opens
  int32_t price = 0;           // cash price, ≥ 0
  int32_t priceInDiamond = 0;  // diamond price, paid together with the cash price, ≥ 0
  // Declared per gun; nothing reads them.
  int32_t scope = 0;
  int32_t range = 0;
  int32_t stability = 0;
  int32_t magzine = 0;
  int32_t damage = 0;
  // Base fills (0–1) of the five property bars and the overall bar before upgrades.
  float scopePropertyBarValue = 0;
  float rangePropertyBarValue = 0;
  float stabilityPropertyBarValue = 0;
  float magzinePropertyBarValue = 0;
  float damagePropertyBarValue = 0;
  float objectPropertyBarValue = 0;
  // Upgrade prices: element L raises the property from level L to L + 1.
  std::vector<int32_t> scopePrice;
  std::vector<int32_t> rangePrice;
  std::vector<int32_t> StabilityPrice;
  std::vector<int32_t> magzinePrice;
  std::vector<int32_t> damagePrice;
  int32_t silencerPrice = 0;              // cash price of the silencer, ≥ 0
  std::vector<MaterialRef> GunMaterial;   // the gun's materials (asset paths) that take the skin
  std::vector<TextureRef> GunTexture;     // skin k at element k; element 0 is the default
  std::vector<int32_t> texturePrice;      // price of skin k at element k; element 0 is free
};

struct GunCatalogue {
  static constexpr int kMinGuns = 5;        // the armory's recommendations name guns 0 to 4
  static constexpr int kUpgradeLevels = 5;  // prices of levels 0 to 4; 5 is the top

  std::string file;          // the asset path it was read from, for messages
  int32_t diamondPrice = 0;  // cash price of one diamond, ≥ 0
  std::vector<GunCatalogueEntry> guns;
};

// Whether `gun` has a skin of index `skin`.
bool HasSkin(const GunCatalogueEntry& gun, int32_t skin);
// Gives every material of `gun`'s GunMaterial the texture of skin `skin`, or of skin 0 when
// the gun has no such skin. The materials are shared by every model that names them.
void ShowSkin(const GunCatalogueEntry& gun, int32_t skin);

// Reads a catalogue document; every error names `file`, then the field ("guns[2].scopePrice")
// and what was expected.
Result<GunCatalogue> ParseGunCatalogue(const Json& document, std::string_view file, LoadContext& context);

// Scene data names the file by its asset path: "catalogue/guns.json". A file that cannot be
// read or does not hold a valid catalogue fails the scene's load.
template <>
struct FieldCodec<GunCatalogue> {
  static Status Read(GunCatalogue& value, const Json& j, LoadContext& context);
  static void Remap(GunCatalogue&, const RemapTable&) {}
};

}  // namespace nf
