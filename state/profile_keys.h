// The stored profile's keys: the fixed ones as constants and the per-gun ones as functions
// of the gun's catalogue name. The strings are a file format, kept byte for byte (spelling
// included) so that a profile keeps its meaning from one version to the next.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nf::ProfileKeys {

// Every int key reads 0 when absent unless a default is named here.

// int: the player's cash.
inline constexpr std::string_view CurrentCash = "CurrentCash";
// int: the player's diamonds.
inline constexpr std::string_view Diamond = "Diamond";
// int: 1 once the first-visit diamond has been given.
inline constexpr std::string_view SetRewardOnce = "SetRewardOnce";
// int: running total of the cash paid in the armory.
inline constexpr std::string_view SpendVirtualCurrency = "SpendVirtualCurrency";
// int: missions cleared in order; mission n is open when n ≤ UnlockedLevels + 1.
inline constexpr std::string_view UnlockedLevels = "UnlockedLevels";
// int: catalogue index (and weapon-inventory slot) of the gun taken into the mission.
inline constexpr std::string_view SelectedVehicle = "SelectedVehicle";
// int: 1 once the player has opened the rate link.
inline constexpr std::string_view ClickRateUS = "ClickRateUS";
// int: cleared missions counted toward the next rate panel, 0…4.
inline constexpr std::string_view CheckRateUS = "CheckRateUS";
// int: set to 1 when the mission's skip button is used.
inline constexpr std::string_view CutshotScene = "CutshotScene";
// float: master volume, 0…1; reads VolumeDefault when absent.
inline constexpr std::string_view Volume = "Volume";
inline constexpr float VolumeDefault = 1.0f;
// int: 1 once the player has accepted the privacy notice; read with PolicyDefault.
inline constexpr std::string_view POLICY = "POLICY";
inline constexpr int32_t PolicyDefault = 0;

// Per-gun keys: the gun's catalogue name with a suffix, no separator.

// int: owned flag, 1 = owned, anything else = not owned. The key is the bare name.
std::string GunOwned(std::string_view gunName);
// int: scope upgrade level, 0…5.
std::string GunScope(std::string_view gunName);
// int: range upgrade level, 0…5.
std::string GunRange(std::string_view gunName);
// int: stability upgrade level, 0…5.
std::string GunStability(std::string_view gunName);
// int: magazine upgrade level, 0…5. The stored suffix is spelled "Magzine".
std::string GunMagazine(std::string_view gunName);
// int: damage upgrade level, 0…5.
std::string GunDamage(std::string_view gunName);
// int: 1 = the gun's silencer has been bought.
std::string GunSilencer(std::string_view gunName);
// int: non-zero = the silencer is fitted.
std::string GunSilencerEnable(std::string_view gunName);
// int: non-zero = skin `skin` (≥ 1, written in decimal) is owned. Skin 0 is always owned and
// has no key, so asking for it is a programming mistake.
std::string GunTexture(std::string_view gunName, int32_t skin);
// int: index of the skin chosen for the gun.
std::string GunSelectedTexturePref(std::string_view gunName);

}  // namespace nf::ProfileKeys
