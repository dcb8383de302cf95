// The guns' names, read from the gun catalogue (assets/catalogue/guns.json) in its order,
// which is also the order of the player's weapon inventory and of the mission's gun
// panel. Each name prefixes the gun's stored keys (ProfileKeys), so every unit that
// needs the names reads them from this one file; only each entry's "name" is read here.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/status.h"

namespace nf {

// The catalogue's path under the asset folder.
inline constexpr std::string_view kGunCatalogueFile = "catalogue/guns.json";

// The names, in catalogue order. Refused, with the file and the field named: a file that
// cannot be read or parsed, no "guns" array or an empty one, an entry that is not an
// object, a "name" that is missing, not a string or empty, and a name used twice (two
// guns would share every stored key).
Result<std::vector<std::string>> ReadGunNames(const std::filesystem::path& assetDirectory);

}  // namespace nf
