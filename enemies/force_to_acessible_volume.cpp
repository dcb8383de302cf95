/*
 * Keeps a two-state record, inside or outside, that the trigger callbacks flip and FixedUpdate
 * acts on. Leaving stores the direction of travel; while outside, each step casts a ray back along
 * it to refine the pull point, then applies the force.
 */
#include "enemies/force_to_acessible_volume.h"

#include <algorithm>
#include <cmath>

#include "enemies/enemy_links.h"
#include "engine/core/log.h"

namespace nf {

void ForceToAcessibleVolume::Start() {
  rigidBody = GetComponent<Rigidbody>();
  if (!rigidBody) log().Error("ForceToAcessibleVolume on " + gameObject().path() + ": no Rigidbody on the object");
  lastContanctPosition = transform().position();
  previousPosition = transform().position();
}

void ForceToAcessibleVolume::FixedUpdate() {
  Vector3 position = transform().position();
  if (outsideVolume) {
    float distance = Distance(position, lastContanctPosition);
    // The region's boundary behind the object, if the ray back toward it finds one.
    std::optional<RaycastHit> hit;
    // A layer outside 0–31 skips the ray; the push then still aims at the stored point.
    if (accesibleVolumeLayer >= 0 && accesibleVolumeLayer < kLayerCount) {
      // The region's volumes are triggers, so the query must include them.
      hit = Physics::Raycast(world(), position, -lastContactNormal, distance, LayerBit(accesibleVolumeLayer),
                             QueryTriggers::Collide);
    }
    if (hit) {
      lastContanctPosition = hit->point;
      lastContactNormal = hit->normal;
      distance = Distance(position, lastContanctPosition);
    }
    Vector3 away = Normalized(position - lastContanctPosition);
    if (rigidBody) rigidBody->AddForce(-away * PushMagnitude(distance), ForceMode::Force);
  }
  previousPosition = position;
}

// With exponent 2 and maxForce 50, 3 m gives 9 and 10 m gives 100, cut to 50. A negative maxForce
// counts as 0, keeping the clamp's bounds in order.
float ForceToAcessibleVolume::PushMagnitude(float distance) const {
  return std::clamp(std::pow(distance, distanceExponent), 0.0f, std::max(maxForce, 0.0f));
}

void ForceToAcessibleVolume::OnTriggerStay(Collider& other) { Overlapping(other.gameObject()); }

void ForceToAcessibleVolume::OnTriggerExit(Collider& other) { Left(other.gameObject()); }

void ForceToAcessibleVolume::Overlapping(const GameObject& volume) {
  if (!outsideVolume || volume.layer != accesibleVolumeLayer) return;
  lastContanctPosition = transform().position();
  outsideVolume = false;
}

// Leaving one volume while still overlapping another also sets the flag; the next OnTriggerStay
// from the other clears it.
void ForceToAcessibleVolume::Left(const GameObject& volume) {
  if (volume.layer != accesibleVolumeLayer) return;
  outsideVolume = true;
  lastContactNormal = Normalized(transform().position() - previousPosition);
}

}  // namespace nf
