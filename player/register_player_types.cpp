/*
 * Describes the player-side components to the engine's registry: each gets a type name, and its
 * builder pairs the names of its fields and methods with pointers to the C++ members. One function
 * makes the registrations in turn, and two small helpers let members that Gun inherits from
 * BaseGun stand in Gun's own description. The quoted names are independent of the C++ identifiers,
 * so renaming a member in code leaves its registered name as it was until the string is changed
 * too.
 */
#include "player/register_player_types.h"

#include "engine/audio/audio_source.h"
#include "engine/core/type_registry.h"
#include "framework/character_motor.h"
#include "player/body_part_health.h"
#include "player/character_health.h"
#include "player/gun.h"
#include "player/gun_shot_sound.h"
#include "player/gun_silencer.h"
#include "player/gun_skins.h"
#include "player/inventory_gun_names.h"
#include "player/projectile.h"
#include "player/upgrade_gun_script.h"

namespace nf {

namespace {
// A member of the base gun, seen as a member of Gun, for Gun's type description.
template <class V>
V Gun::*OfGun(V BaseGun::*member) {
  // Taking the address of an inherited member through the derived class still yields a pointer
  // typed for BaseGun, so the class has to be converted explicitly. Base to derived is the
  // direction the language allows for member pointers, since every Gun contains a BaseGun.
  return static_cast<V Gun::*>(member);
}
// The overload for methods without parameters, used for TryFireNow. The template above could take
// such a pointer too, with V deduced as a function type; this one is chosen because it is more
// specialised.
template <class R>
R (Gun::*OfGun(R (BaseGun::*method)()))() {
  return static_cast<R (Gun::*)()>(method);
}
}  // namespace

void RegisterPlayerTypes(TypeRegistry& types) {
  types.Register<CharacterHealth>("CharacterHealth", [](TypeBuilder<CharacterHealth>& t) {
    t.Field("Health", &CharacterHealth::Health)
        .Field("MaxHealth", &CharacterHealth::MaxHealth)
        .Field("Regeneration", &CharacterHealth::Regeneration)
        .Field("DamageMultiplier", &CharacterHealth::DamageMultiplier)
        .Field("IsTakingDamage", &CharacterHealth::IsTakingDamage)
        .Field("IsRegisteringHits", &CharacterHealth::IsRegisteringHits)
        .Field("IsPlayer", &CharacterHealth::IsPlayer)
        .Method("Heal", &CharacterHealth::Heal)
        .Method("OnTakenHit", &CharacterHealth::OnTakenHit)
        .Method("WaitToNullParent", &CharacterHealth::WaitToNullParent);
  });
  types.Register<BodyPartHealth>("BodyPartHealth", [](TypeBuilder<BodyPartHealth>& t) {
    // OnHit is the name under which a Projectile delivers its hit to the struck object, so the
    // string has to stay in step with the sender.
    t.Field("TargetOveride", &BodyPartHealth::TargetOveride)
        .Field("DamageScale", &BodyPartHealth::DamageScale)
        .Method("OnHit", &BodyPartHealth::OnHit);
  });
  types.Register<Gun>("Gun", [](TypeBuilder<Gun>& t) {
    // Members declared in BaseGun go through OfGun; the magazine fields and the two loading
    // methods are named on Gun directly.
    t.Field("Type", OfGun(&BaseGun::Type))
        .Field("Name", OfGun(&BaseGun::Name))
        .Field("Zoom", OfGun(&BaseGun::Zoom))
        .Field("Scope", OfGun(&BaseGun::Scope))
        .Field("Rate", OfGun(&BaseGun::Rate))
        .Field("BulletsPerShot", OfGun(&BaseGun::BulletsPerShot))
        .Field("ConsumeSingleBulletPerShot", OfGun(&BaseGun::ConsumeSingleBulletPerShot))
        .Field("Distance", OfGun(&BaseGun::Distance))
        .Field("Damage", OfGun(&BaseGun::Damage))
        .Field("Error", OfGun(&BaseGun::Error))
        .Field("Aim", OfGun(&BaseGun::Aim))
        .Field("Bullet", OfGun(&BaseGun::Bullet))
        .Field("DamageResponseWaitTime", OfGun(&BaseGun::DamageResponseWaitTime))
        .Field("Recoil", OfGun(&BaseGun::Recoil))
        .Field("Character", OfGun(&BaseGun::Character))
        .Field("AutoReload", OfGun(&BaseGun::AutoReload))
        .Field("PumpAfterFire", OfGun(&BaseGun::PumpAfterFire))
        .Field("MagazineSize", &Gun::MagazineSize)
        .Field("LoadedBullets", &Gun::LoadedBullets)
        .Field("BulletInventory", &Gun::BulletInventory)
        .Method("TryFireNow", OfGun(&BaseGun::TryFireNow))
        .Method("LoadMagazine", &Gun::LoadMagazine)
        .Method("LoadBullet", &Gun::LoadBullet);
  });
  types.Register<GunShotSound>("GunShotSound", [](TypeBuilder<GunShotSound>& t) {
    t.Field("source", &GunShotSound::source)
        .Field("shotClip", &GunShotSound::shotClip)
        .Field("shotVolume", &GunShotSound::shotVolume)
        .Field("silencedClip", &GunShotSound::silencedClip)
        .Field("silencedVolume", &GunShotSound::silencedVolume);
  });
  types.Register<GunSilencer>("GunSilencer", [](TypeBuilder<GunSilencer>& t) {
    t.Field("silencer", &GunSilencer::silencer)
        .Field("shotSound", &GunSilencer::shotSound)
        .Method("FitStoredSilencer", &GunSilencer::FitStoredSilencer);
  });
  types.Register<InventoryGunNames>(
      "InventoryGunNames", [](TypeBuilder<InventoryGunNames>& t) { t.Field("catalogue", &InventoryGunNames::catalogue); });
  types.Register<Projectile>("Projectile", [](TypeBuilder<Projectile>& t) {
    // These are the fields the gun fills in after creating the shot. The distance flown so far is
    // left out: it is private, and OnEnable sets it back to zero.
    t.Field("Speed", &Projectile::Speed)
        .Field("Distance", &Projectile::Distance)
        .Field("Direction", &Projectile::Direction)
        .Field("Target", &Projectile::Target)
        .Field("Hit", &Projectile::Hit);
  });
  types.Register<GunSkins>("GunSkins", [](TypeBuilder<GunSkins>& t) { t.Field("catalogue", &GunSkins::catalogue); });
  types.Register<UpgradeGunScript>("UpgradeGunScript", [](TypeBuilder<UpgradeGunScript>& t) {
    // A gunScript set from data does not last, because Start replaces it with the Gun found on the
    // same object.
    t.Field("gunName", &UpgradeGunScript::gunName)
        .Field("gunScript", &UpgradeGunScript::gunScript)
        .Method("UpgradeWeapon", &UpgradeGunScript::UpgradeWeapon);
  });
}

}  // namespace nf
