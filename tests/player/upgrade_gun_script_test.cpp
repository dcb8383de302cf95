#include "player/upgrade_gun_script.h"

#include <gtest/gtest.h>

#include "player/gun.h"
#include "state/profile_keys.h"
#include "tests/player/player_fixture.h"

namespace nf::testing {
namespace {

class UpgradeGunScriptTest : public PlayerWorldTest {
 protected:
  Gun& MakeGun(const char* name) {
    GameObject& object = world().CreateGameObject(name);
    Gun& gun = object.AddComponent<Gun>();
    gun.MagazineSize = 30;
    gun.LoadedBullets = 30;
    gun.Damage = 20;
    gun.Distance = 100;
    script = &object.AddComponent<UpgradeGunScript>();
    script->gunName = name;
    Step();
    return gun;
  }
  UpgradeGunScript* script = nullptr;
};

TEST_F(UpgradeGunScriptTest, AnyLevelFromOneToFiveAddsOneFlatBonus) {
  struct Case {
    int magazine, damage, range;
    int magazineAfter;
    float damageAfter, distanceAfter;
  };
  for (const Case& c : {Case{0, 3, 5, 30, 25, 150}, Case{1, 1, 1, 31, 25, 150}, Case{5, 5, 5, 31, 25, 150},
                        Case{6, -1, 0, 30, 20, 100}}) {
    prefs().SetInt(ProfileKeys::GunMagazine("AK"), c.magazine);
    prefs().SetInt(ProfileKeys::GunDamage("AK"), c.damage);
    prefs().SetInt(ProfileKeys::GunRange("AK"), c.range);
    Gun& gun = MakeGun("AK");
    script->UpgradeWeapon();
    EXPECT_EQ(gun.MagazineSize, c.magazineAfter);
    EXPECT_EQ(gun.LoadedBullets, c.magazineAfter);
    EXPECT_FLOAT_EQ(gun.Damage, c.damageAfter);
    EXPECT_FLOAT_EQ(gun.Distance, c.distanceAfter);
  }
}

TEST_F(UpgradeGunScriptTest, EachCallAddsTheBonusesAgain) {
  prefs().SetInt(ProfileKeys::GunMagazine("Sniper"), 2);
  prefs().SetInt(ProfileKeys::GunDamage("Sniper"), 2);
  prefs().SetInt(ProfileKeys::GunRange("Sniper"), 2);
  Gun& gun = MakeGun("Sniper");
  world().FindObjectOfType<UpgradeGunScript>()->gameObject().SendMessage("UpgradeWeapon");
  script->UpgradeWeapon();
  EXPECT_EQ(gun.MagazineSize, 32);
  EXPECT_FLOAT_EQ(gun.Damage, 30);
  EXPECT_FLOAT_EQ(gun.Distance, 200);
}

TEST_F(UpgradeGunScriptTest, AGunWithoutStoredKeysKeepsItsValues) {
  Gun& gun = MakeGun("Unknown");
  script->UpgradeWeapon();
  EXPECT_EQ(gun.MagazineSize, 30);
  EXPECT_FLOAT_EQ(gun.Damage, 20);
  EXPECT_FLOAT_EQ(gun.Distance, 100);
}

}  // namespace
}  // namespace nf::testing
