/*
 * Routes a hit on one collider to the health of the character that owns it. While enabled, a part
 * sits in a process-wide map where it is found by its object. A hit is copied, scaled and sent as
 * a new "OnHit" message to the owner's object; if no owner is known, the parents are searched
 * again first.
 */
#include "player/body_part_health.h"

#include <unordered_map>

#include "engine/core/game_object.h"
#include "player/character_health.h"

namespace nf {

namespace {
// Object → its body part, kept like the health registry: process-wide, keyed by the
// object's instance id, checked for liveness on lookup.
std::unordered_map<uint64_t, Ref<BodyPartHealth>>& Registry() {
  static std::unordered_map<uint64_t, Ref<BodyPartHealth>> map;
  return map;
}
}  // namespace

BodyPartHealth* BodyPartHealth::Get(const GameObject& object) {
  auto found = Registry().find(object.instanceId());
  return found == Registry().end() ? nullptr : found->second.get();
}

bool BodyPartHealth::Contains(const GameObject& object) { return Get(object) != nullptr; }

CharacterHealth* BodyPartHealth::Target() const { return TargetOveride ? TargetOveride.get() : _target.get(); }

void BodyPartHealth::Awake() { _target = GetComponentInParent<CharacterHealth>(); }

void BodyPartHealth::OnEnable() { Registry()[gameObject().instanceId()] = this; }

void BodyPartHealth::OnDisable() {
  auto found = Registry().find(gameObject().instanceId());
  // Erases the entry only while it still points at this part, so another part registered later
  // under the same object stays findable.
  if (found != Registry().end() && found->second == this) Registry().erase(found);
}

void BodyPartHealth::OnHit(Hit hit) {
  if (forwarding_) return;
  CharacterHealth* owner = Target();
  if (!owner) {
    _target = GetComponentInParent<CharacterHealth>();
    owner = _target.get();
  }
  if (!owner) return;
  Hit scaled = hit;
  // With a DamageScale of 50, a hit of 10 goes on as 500 and is marked as a head hit.
  scaled.Damage = hit.Damage * DamageScale;
  scaled.IsHead = DamageScale == kHeadDamageScale;
  forwarding_ = true;
  owner->gameObject().SendMessage("OnHit", scaled, SendMessageOptions::DontRequireReceiver);
  forwarding_ = false;
}

}  // namespace nf
