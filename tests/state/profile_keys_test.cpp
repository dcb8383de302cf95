/*
 * Pins the exact strings under which profile values are stored, both the fixed keys and those
 * built from a gun's name. A changed string would look up a different entry, and values already
 * saved under the old one would no longer be found.
 */
#include "state/profile_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace nf {
namespace {

TEST(ProfileKeys, FixedKeysAreTheStoredStrings) {
  struct Case {
    std::string_view key;
    std::string_view stored;
  };
  const Case cases[] = {
      {ProfileKeys::CurrentCash, "CurrentCash"},
      {ProfileKeys::Diamond, "Diamond"},
      {ProfileKeys::SetRewardOnce, "SetRewardOnce"},
      {ProfileKeys::SpendVirtualCurrency, "SpendVirtualCurrency"},
      {ProfileKeys::UnlockedLevels, "UnlockedLevels"},
      {ProfileKeys::SelectedVehicle, "SelectedVehicle"},
      {ProfileKeys::ClickRateUS, "ClickRateUS"},
      {ProfileKeys::CheckRateUS, "CheckRateUS"},
      {ProfileKeys::CutshotScene, "CutshotScene"},
      {ProfileKeys::Volume, "Volume"},
      {ProfileKeys::POLICY, "POLICY"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.key, c.stored);
  EXPECT_EQ(ProfileKeys::VolumeDefault, 1.0f);
  EXPECT_EQ(ProfileKeys::PolicyDefault, 0);
}

TEST(ProfileKeys, GunKeysAreTheNameThenTheSuffix) {
  struct Case {
    // Owns its text because the gun keys are built on each call; a view of a temporary string
    // would dangle.
    std::string key;
    std::string_view stored;
  };
  // Ownership uses the bare name. "Magzine" is the stored spelling and has to stay for saved
  // values to be found. Spaces are kept, so "Sniper Rifle" with skin 3 gives "Sniper
  // RifleTexture3".
  const Case cases[] = {
      {ProfileKeys::GunOwned("M4A1"), "M4A1"},
      {ProfileKeys::GunScope("M4A1"), "M4A1Scope"},
      {ProfileKeys::GunRange("M4A1"), "M4A1Range"},
      {ProfileKeys::GunStability("M4A1"), "M4A1Stability"},
      {ProfileKeys::GunMagazine("M4A1"), "M4A1Magzine"},
      {ProfileKeys::GunDamage("M4A1"), "M4A1Damage"},
      {ProfileKeys::GunSilencer("M4A1"), "M4A1Silencer"},
      {ProfileKeys::GunSilencerEnable("M4A1"), "M4A1SilencerEnable"},
      {ProfileKeys::GunSelectedTexturePref("M4A1"), "M4A1SelectedTexturePref"},
      {ProfileKeys::GunTexture("M4A1", 1), "M4A1Texture1"},
      {ProfileKeys::GunTexture("M4A1", 9), "M4A1Texture9"},
      {ProfileKeys::GunTexture("Sniper Rifle", 3), "Sniper RifleTexture3"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.key, c.stored);
}

TEST(ProfileKeys, SkinTenIsTheNameThenTextureThenTwoDigits) {
  EXPECT_EQ(ProfileKeys::GunTexture("AK47", 10), std::string("AK47") + "Texture" + "10");
}

// The check for skin 0 is an assertion, which NDEBUG removes, so the test is skipped in such
// builds.
TEST(ProfileKeysDeathTest, SkinZeroHasNoKey) {
#ifdef NDEBUG
  GTEST_SKIP() << "assertions are compiled out";
#else
  EXPECT_DEATH(ProfileKeys::GunTexture("AK47", 0), "skin 0");
#endif
}

}  // namespace
}  // namespace nf
