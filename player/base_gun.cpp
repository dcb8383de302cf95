/*
 * Turns a held trigger into timed shots and delivers each bullet's hit. Callers set the request,
 * an optional custom ray and an optional friendly side beforehand; one cycle per frame then uses
 * them and clears the ray. For each bullet the cycle scatters the aim, casts a ray, picks the hit
 * that counts, holds fire on friends, and either sends OnHit at once or hands the hit to a flying
 * projectile. Ammunition, recoil and the listeners' notices follow from whether any bullet of the
 * shot really left.
 */
#include "player/base_gun.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/effects/particle_system.h"
#include "framework/bullet_shield.h"
#include "framework/character_motor.h"
#include "player/body_part_health.h"
#include "player/character_health.h"
#include "player/gun_listener.h"
#include "player/projectile.h"

namespace nf {

namespace {
// A shield stops a shot when its forward axis and the hit's normal are at least this aligned.
constexpr float kShieldFacing = -0.2f;
// Pump delay asked of the character after a shot.
constexpr float kPumpDelaySeconds = 0.1f;

// The health registered for `object` or for its nearest ancestor that has one.
CharacterHealth* HealthAbove(const GameObject& object) {
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    if (CharacterHealth* health = CharacterHealth::Get(t->gameObject())) return health;
  }
  return nullptr;
}

// Weapon types without a case of their own count as Pistol.
HitType HitTypeOf(WeaponType type) {
  switch (type) {
    case WeaponType::Rifle:
      return HitType::Rifle;
    case WeaponType::Shotgun:
      return HitType::Shotgun;
    case WeaponType::Sniper:
      return HitType::Sniper;
    default:
      return HitType::Pistol;
  }
}
}  // namespace

// Holds for one cycle only: RunCycle drops the ray at its end, so it must be set again before each
// frame's cycle.
void BaseGun::SetupRaycastThisFrame(Vector3 origin, Vector3 target) {
  _isUsingCustomRaycast = true;
  _customRaycastOrigin = origin;
  _customRaycastTarget = target;
}

// Unlike the custom ray, the condition outlasts the cycle; characters of this side are then spared
// by IsFriend.
void BaseGun::SetFireCondition(int32_t side) {
  _hasFireCondition = true;
  _fireConditionSide = side;
}

void BaseGun::AttachToCharacter(CharacterMotor* character) { Character = character; }

Vector3 BaseGun::Origin() const { return Aim ? Aim->transform().position() : transform().position(); }

Vector3 BaseGun::Direction() const { return Aim ? Aim->transform().forward() : transform().forward(); }

Vector3 BaseGun::RaycastTarget() const {
  return _isUsingCustomRaycast ? _customRaycastTarget : Origin() + Direction() * Distance;
}

void BaseGun::LateUpdate() { UpdateManually(); }

// The frame number lets the cycle run once per frame: if something calls this before LateUpdate,
// the later call does nothing, so the wait is not run down twice.
void BaseGun::UpdateManually() {
  if (_lastCycleFrame == time().frameCount) return;
  _lastCycleFrame = time().frameCount;
  RunCycle();
}

void BaseGun::RunCycle() {
  // 1. This frame's request.
  _hasJustFired = false;
  if (_isGoingToFire) _isFiringOnNextUpdate = true;

  // 2. Start and stop notices to the character.
  bool wanted = _isGoingToFire && _isAllowed;
  // Without a character neither the notices nor the two events go out, yet the state below is
  // still recorded, so a character attached in mid-burst gets no start notice.
  if (CharacterMotor* character = Character.get()) {
    if (wanted && !_wasAllowedAndFiring) {
      character->OnGunFireStarted();
      FireStarted.Raise();
    } else if (!wanted && _wasAllowedAndFiring) {
      character->OnGunFireStopped();
      FireStopped.Raise();
    }
  }
  _wasAllowedAndFiring = wanted;

  // 3. The wait runs down in scaled time.
  _fireWait -= time().deltaTime;

  // 4. Shots until the wait is paid: a frame that fell behind fires several, each later.
  if (_isFiringOnNextUpdate && _isAllowed && _fireWait < 0) {
    // Rate is in shots per second and must be above zero, since only the added step ends the loop.
    // With Rate 10 and a wait of 0, a 0.25 s frame brings the wait to -0.25: shots go out with
    // delays 0, 0.1 and 0.2, and 0.05 s of wait is left over.
    float step = 1.0f / Rate;
    float delay = 0;
    while (_fireWait < 0) {
      bool anyFired = false;
      // The magazine is checked before each bullet, so a shot that takes a round per bullet ends
      // early when the rounds run out.
      for (int32_t i = 0; i < BulletsPerShot && LoadedBulletsLeft() >= 1; ++i) {
        if (FireBullet(!ConsumeSingleBulletPerShot)) anyFired = true;
      }
      if (anyFired) {
        // One round pays for the whole shot here; FireBullet was told not to take any itself.
        if (ConsumeSingleBulletPerShot) Consume();
        NotifyListeners([delay](IGunListener& l) { l.OnFire(delay); });
        Fired.Raise();
        if (CharacterMotor* character = Character.get()) {
          if (PumpAfterFire) character->InputPump(kPumpDelaySeconds);
          character->InputRecoil(Recoil.Vertical, Recoil.Horizontal, Recoil.RecoveryRate);
          character->ShakeCamera(Recoil.ShakeIntensity, Recoil.ShakeTime);
        }
      } else {
        // Reached with no round loaded, and also when each bullet was held back for a friend; the
        // wait is paid either way.
        NotifyListeners([](IGunListener& l) { l.OnEmptyFire(); });
        EmptyFire.Raise();
      }
      delay += step;
      _fireWait += step;
      // The request is used up by the shot, so continuous fire needs it set again; a request made
      // during the wait stays until the loop runs.
      _isGoingToFire = false;
    }
  }

  // 5. An idle gun builds no credit of shots.
  _isUsingCustomRaycast = false;
  _isFiringOnNextUpdate = false;
  // Without this, two idle seconds at Rate 10 would release about twenty shots in one frame.
  if (_fireWait < 0) _fireWait = 0;

  // 6. This frame's error adjustments end.
  _additionalError = 0;
  _errorMultiplier = 1;
}

Vector3 BaseGun::ScatteredDirection(Vector3 forward) {
  float s = (_additionalError + Error * _errorMultiplier) * 0.5f;
  Random& rng = random();
  float a = rng.Range(-s, s);
  float b = rng.Range(-s, s);
  // Near vertical aim the up axis is almost parallel to the shot and their cross product almost
  // vanishes, so forward serves as reference instead.
  Vector3 reference = (forward.y > 0.99f || forward.y < -0.99f) ? axis::kForward : axis::kUp;
  Vector3 right = Cross(reference, forward);
  if (s > 0.1f && a * a + b * b >= s * s) {
    float length = std::sqrt(a * a + b * b);
    a = rng.Range(-1.0f, 1.0f) * a / (s * length);
    b = rng.Range(-1.0f, 1.0f) * b / (s * length);
  }
  return AngleAxis(b, reference) * (AngleAxis(a, right) * forward);
}

// The gun's own character is a friend whatever its side; others only under a fire condition and
// with a CharacterMotor of the same side.
bool BaseGun::IsFriend(const CharacterHealth* health) const {
  if (!health) return false;
  const GameObject& owner = health->gameObject();
  if (Character && &owner == &Character->gameObject()) return true;
  if (!_hasFireCondition) return false;
  const CharacterMotor* actor = owner.GetComponent<CharacterMotor>();
  return actor && actor->Side == _fireConditionSide;
}

// Takes the first acceptable hit in the order Cast stored them. The result points into _hits, so
// it holds only until the next cast.
const ShotRayHit* BaseGun::ChooseHit(std::size_t count, float minimumDistance) const {
  const Transform* own = Character ? &Character->transform() : nullptr;
  for (std::size_t i = 0; i < count; ++i) {
    const ShotRayHit& hit = _hits[i];
    if (!hit.object) continue;
    if (own && hit.object->transform().IsChildOf(*own)) continue;
    if (hit.distance < minimumDistance) continue;
    // Triggers let the bullet pass unless they are a body part or a shield turned towards the
    // shot: a shot at its front gives a dot product near 1 and stops, one from behind gives about
    // -1 and goes on.
    if (hit.isTrigger) {
      bool isBodyPart = BodyPartHealth::Contains(*hit.object);
      const BulletShield* shield = hit.object->GetComponent<BulletShield>();
      bool shieldFacing = shield && shield->isActiveAndEnabled() &&
                          Dot(hit.object->transform().forward(), hit.normal) >= kShieldFacing;
      if (!isBodyPart && !shieldFacing) continue;
    } else if (const CharacterHealth* health = HealthAbove(*hit.object); health && !health->IsRegisteringHits) {
      // A character that registers no hits doesn't block the ray; whatever stands behind it can
      // still be struck.
      continue;
    }
    return &hit;
  }
  return nullptr;
}

// Returns false only when a friend is in line; then no round is taken and nothing is launched,
// though the character still keeps aiming.
bool BaseGun::FireBullet(bool takesRound) {
  // 1. Scatter.
  Vector3 rayOrigin = _isUsingCustomRaycast ? _customRaycastOrigin : Origin();
  Vector3 forward = Normalized(RaycastTarget() - rayOrigin);
  Vector3 direction = ScatteredDirection(forward);

  // 2. The ray and the hit it keeps.
  float minimumDistance = 0;
  if (_isUsingCustomRaycast) {
    // A custom ray may start well behind the gun, so hits short of the gun are ignored, less half
    // a metre: an offset of 2 skips hits nearer than 1.5.
    float setUpOffset = nf::Distance(Origin(), _customRaycastOrigin);
    if (setUpOffset > 0.5f) minimumDistance = setUpOffset - 0.5f;
  }
  std::size_t count = 0;
  if (ShotRaycaster* raycaster = world().GetSystem<ShotRaycaster>()) {
    count = raycaster->Cast(rayOrigin, direction, Distance, _hits);
  }
  const ShotRayHit* chosen = ChooseHit(count, minimumDistance);
  bool isFriend = false;
  if (chosen && (_isIgnoringSelf || _hasFireCondition)) {
    const CharacterHealth* health = nullptr;
    if (const BodyPartHealth* part = BodyPartHealth::Get(*chosen->object)) {
      health = part->Target();
    } else if (!chosen->isTrigger) {
      health = HealthAbove(*chosen->object);
    }
    isFriend = IsFriend(health);
  }

  // 3. The character keeps its aim up.
  if (CharacterMotor* character = Character.get()) character->KeepAiming();
  if (isFriend) return false;

  // 4. Deliver.
  if (takesRound) Consume();
  GameObject* target = chosen ? chosen->object : nullptr;
  // A miss still gets an end point at full range, so the visible bullet has somewhere to fly.
  Vector3 point = chosen ? chosen->point : rayOrigin + direction * Distance;
  Hit hit = BuildHit(point, direction, target);
  Launch(hit, point, target);
  // Raised at launch, not on arrival, and for any struck object, walls included; ShotFeedback
  // relies on this to start its bullet view while the shot flies.
  if (target) SuccessfulyHit.Raise(hit);

  // 5.
  _hasJustFired = true;
  return true;
}

Hit BaseGun::BuildHit(Vector3 point, Vector3 direction, GameObject* target) const {
  Hit hit;
  hit.Position = point;
  // This is the reversed flight direction, not the surface's normal; ShotFeedback negates it to
  // get the bullet's path back.
  hit.Normal = -direction;
  // Each bullet carries the full damage, so a shot of several bullets can deal it several times.
  hit.Damage = Damage * (Character ? Character->DamageMultiplier : 1.0f);
  hit.Attacker = Character ? &Character->gameObject() : nullptr;
  hit.Target = target;
  hit.Type = HitTypeOf(Type);
  hit.IsHead = false;
  hit.ReactionDelay = DamageResponseWaitTime;
  return hit;
}

// The hit goes out by one route only: through the projectile if the copy has one, otherwise as an
// immediate message.
void BaseGun::Launch(const Hit& hit, Vector3 point, GameObject* target) {
  if (!Bullet) {
    if (target) target->SendMessage("OnHit", hit, SendMessageOptions::DontRequireReceiver);
    return;
  }
  Vector3 origin = Origin();
  Vector3 flight = point - origin;
  GameObject& copy = world().Instantiate(*Bullet, origin, LookRotation(flight));
  for (ParticleSystem* trail : copy.GetComponentsInChildren<ParticleSystem>(true)) trail->Clear();
  if (Projectile* projectile = copy.GetComponent<Projectile>()) {
    projectile->Distance = Magnitude(flight);
    projectile->Direction = Normalized(flight);
    if (target) {
      projectile->Target = target;
      projectile->Hit = hit;
    }
  } else if (target) {
    target->SendMessage("OnHit", hit, SendMessageOptions::DontRequireReceiver);
  }
  // Activated last, so the copy already has its distance, direction and hit when it becomes
  // active.
  copy.SetActive(true);
}

}  // namespace nf
