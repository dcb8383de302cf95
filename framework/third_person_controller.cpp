/*
 * Stores wishes from outside and carries them out in one Update: equip, reload, turn, walk, then
 * the gun. Equipping comes first so that the later steps see the new weapon, its weight and its
 * gun. The held gun is looked up through equipped_ when needed rather than kept, and the motor,
 * where there is one, stops aiming, walking and firing once the character is dead.
 */
#include "framework/third_person_controller.h"

#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/navigation/navigation_system.h"
#include "framework/character_motor.h"
#include "framework/character_weapon.h"

namespace nf {

namespace {
void Show(const Ref<GameObject>& object, bool visible) {
  if (object) object->SetActive(visible);
}

CharacterWeapon* GunOf(const WeaponDescription& weapon) {
  return weapon.RightItem ? weapon.RightItem->GetComponent<CharacterWeapon>() : nullptr;
}
}  // namespace

void ThirdPersonController::InputEquip(WeaponDescription weapon) { wanted_ = std::move(weapon); }

void ThirdPersonController::InputReload() { wantsReload_ = true; }

void ThirdPersonController::SetAimRay(Vector3 origin, Vector3 direction) {
  hasAimRay_ = true;
  aimOrigin_ = origin;
  aimDirection_ = Normalized(direction);
}

CharacterWeapon* ThirdPersonController::equippedGun() const { return equipped_ ? GunOf(*equipped_) : nullptr; }

bool ThirdPersonController::IsZooming() const {
  if (!ZoomInput || !equippedGun()) return false;
  if (motor_ && !motor_->IsAlive) return false;
  return equipped_->CanAimWhileMoving || glm::length(MovementInput) < 0.01f;
}

// equipped_ holds a weapon whenever IsZooming() is true, since a gun was found through it, so that
// test has to come first.
bool ThirdPersonController::IsScoping() const { return IsZooming() && equipped_->Aiming == WeaponAiming::Scope; }

void ThirdPersonController::Awake() { motor_ = GetComponent<CharacterMotor>(); }

void ThirdPersonController::Update() {
  // The wishes of the previous frame's callers take effect here, in order.
  if (wanted_) {
    Equip(*wanted_);
    wanted_.reset();
  }
  CharacterWeapon* gun = equippedGun();
  if (wantsReload_) {
    wantsReload_ = false;
    // A reload wish made without a gun is dropped, not kept for the next one.
    if (gun) gun->LoadMagazine();
  }
  if (BodyFollowsView) transform().SetRotation(Euler(0, ViewYaw, 0));
  Move(time().deltaTime);
  if (gun) HandleGun(*gun);
  hasAimRay_ = false;
}

void ThirdPersonController::Equip(const WeaponDescription& weapon) {
  if (equipped_) {
    if (CharacterWeapon* old = GunOf(*equipped_)) {
      old->CancelFire();
      old->AttachToCharacter(nullptr);
    }
    // The old weapon's objects are switched before the new one's, so an item that both records
    // name ends up shown.
    Show(equipped_->RightItem, false);
    Show(equipped_->LeftItem, false);
    Show(equipped_->Shield, false);
    Show(equipped_->RightHolster, true);
    Show(equipped_->LeftHolster, true);
  }
  equipped_ = weapon;
  Show(weapon.RightHolster, false);
  Show(weapon.LeftHolster, false);
  Show(weapon.RightItem, true);
  Show(weapon.LeftItem, true);
  Show(weapon.Shield, true);
  if (CharacterWeapon* gun = GunOf(weapon)) gun->AttachToCharacter(motor_.get());
}

void ThirdPersonController::Move(float dt) {
  if (motor_ && !motor_->IsAlive) return;
  Vector2 wish = MovementInput;
  // Shortens only wishes beyond full length: (1, 1) becomes about (0.71, 0.71), so diagonals are
  // no faster, while (0.5, 0) keeps its half speed.
  if (glm::length(wish) > 1.0f) wish = glm::normalize(wish);
  if (ZoomInput && equipped_ && !equipped_->CanAimWhileMoving) return;
  float speed = WalkSpeed * (equipped_ && equipped_->IsHeavy ? HeavyWeaponSpeedFactor : 1.0f);
  const Vector3 from = transform().position();
  Vector3 to = from + Euler(0, ViewYaw, 0) * Vector3(wish.x, 0, wish.y) * (speed * dt);
  if (to == from) return;
  if (const NavigationSystem* navigation = KeepToNavigationMesh ? world().GetSystem<NavigationSystem>() : nullptr) {
    // Where there is no navigation system or it gives no answer, the straight step stands.
    if (std::optional<Vector3> walked = navigation->MoveAlongSurface(from, to)) to = *walked;
  }
  transform().SetPosition(to);
}

void ThirdPersonController::HandleGun(CharacterWeapon& gun) {
  bool alive = !motor_ || motor_->IsAlive;
  gun.Allow(alive);
  // A trigger held by a dead character counts as released.
  if (!FireInput || !alive) {
    gun.CancelFire();
    return;
  }
  if (gun.LoadedBulletsLeft() < 1 && gun.ReloadsWhenEmpty() && gun.CanLoad()) gun.LoadMagazine();
  if (hasAimRay_) gun.SetupRaycastThisFrame(aimOrigin_, aimOrigin_ + aimDirection_ * gun.ShotRange());
  gun.FireWhenReady();
}

}  // namespace nf
