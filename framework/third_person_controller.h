// ThirdPersonController: turns a character's wishes into actions each frame — walking,
// turning with the view, equipping a weapon of the inventory, reloading and pulling the
// trigger of the held gun. ThirdPersonInput (or the game) writes the wishes; the
// controller acts on them in its frame step, and the gun fires in its own late step.
#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "framework/weapon_description.h"

namespace nf {

class CharacterMotor;
class CharacterWeapon;

class ThirdPersonController final : public Behaviour {
 public:
  bool FireInput = false;         // the fire request of the current frame
  bool ZoomInput = false;         // the aim (zoom) request of the current frame
  Vector2 MovementInput{0};       // walk wish: x right, y forward, length ≤ 1
  float ViewYaw = 0;              // degrees; the body turns to it while BodyFollowsView
  bool BodyFollowsView = true;    // the body keeps facing along the view
  float WalkSpeed = 4;            // metres per second at full stick, ≥ 0
  float HeavyWeaponSpeedFactor = 0.7f;  // walk speed factor with a heavy weapon, 0–1
  // Walking keeps to the scene's navigation mesh, where there is one: the character
  // slides along walls instead of passing through them and follows the ground.
  bool KeepToNavigationMesh = true;

  // Stores the weapon the character wants; it is equipped during the next frame step.
  void InputEquip(WeaponDescription weapon);
  // The equipped gun is reloaded during the next frame step.
  void InputReload();
  // The ray of the view for this frame: shots go from `origin` along `direction`.
  void SetAimRay(Vector3 origin, Vector3 direction);

  // The weapon equipped now, or none before the first equip.
  const std::optional<WeaponDescription>& equippedWeapon() const { return equipped_; }
  // The gun of the equipped weapon, or nullptr.
  CharacterWeapon* equippedGun() const;
  // Aiming: the zoom is wanted, a gun is held, the character lives and may aim here.
  bool IsZooming() const;
  // Aiming through a scope: zooming with a weapon whose aiming is WeaponAiming::Scope.
  bool IsScoping() const;

  void Awake() override;
  void Update() override;

 private:
  void Equip(const WeaponDescription& weapon);
  void Move(float dt);
  void HandleGun(CharacterWeapon& gun);

  Ref<CharacterMotor> motor_;
  std::optional<WeaponDescription> wanted_;
  std::optional<WeaponDescription> equipped_;
  bool wantsReload_ = false;
  bool hasAimRay_ = false;
  Vector3 aimOrigin_{0};
  Vector3 aimDirection_{0, 0, 1};
};

}  // namespace nf
