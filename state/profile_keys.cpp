/*
 * Builds the per-gun key strings by joining a gun's name and a fixed suffix. Nothing is stored or
 * looked up here, so the same name gives the same key on each call.
 */
#include "state/profile_keys.h"

#include <cassert>

namespace nf::ProfileKeys {

namespace {

std::string Compose(std::string_view gunName, std::string_view suffix) {
  std::string key;
  key.reserve(gunName.size() + suffix.size());
  key.append(gunName);
  key.append(suffix);
  return key;
}

}  // namespace

// Has no suffix, so the gun's name itself is the key.
std::string GunOwned(std::string_view gunName) { return std::string(gunName); }
std::string GunScope(std::string_view gunName) { return Compose(gunName, "Scope"); }
std::string GunRange(std::string_view gunName) { return Compose(gunName, "Range"); }
std::string GunStability(std::string_view gunName) { return Compose(gunName, "Stability"); }
std::string GunMagazine(std::string_view gunName) { return Compose(gunName, "Magzine"); }
std::string GunDamage(std::string_view gunName) { return Compose(gunName, "Damage"); }
std::string GunSilencer(std::string_view gunName) { return Compose(gunName, "Silencer"); }
std::string GunSilencerEnable(std::string_view gunName) { return Compose(gunName, "SilencerEnable"); }

std::string GunTexture(std::string_view gunName, int32_t skin) {
  // Checked only in builds with assertions on; with NDEBUG defined, skin 0 would yield a key
  // ending in "Texture0".
  assert(skin >= 1 && "skin 0 is always owned and has no key");
  // A gun named "A" with skin 12 gives "ATexture12", without padding.
  return Compose(gunName, "Texture" + std::to_string(skin));
}

std::string GunSelectedTexturePref(std::string_view gunName) { return Compose(gunName, "SelectedTexturePref"); }

}  // namespace nf::ProfileKeys
