// ForceToAcessibleVolume: keeps a physics object inside the region made of the trigger
// volumes on one layer. Once it drifts out, every physics step pushes it back toward
// the last point where it was inside (or the region's boundary, found by a ray), with a
// force that grows with the distance up to a cap. The engine calls Start and
// FixedUpdate; the physics step calls the trigger callbacks.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace nf {

class Rigidbody;

class ForceToAcessibleVolume final : public Behaviour {
 public:
  float maxForce = 0.0f;          // upper bound of the push, newtons, ≥ 0
  float distanceExponent = 1.0f;  // the push is the distance (metres) raised to this power
  int32_t accesibleVolumeLayer = 0;  // layer 0–31 of the volumes that make up the region
  Vector3 lastContactNormal{0};      // direction used to look for the region's boundary
  Vector3 lastContanctPosition{0};   // world point the push pulls toward, metres
  Vector3 previousPosition{0};       // world position at the previous physics step, metres
  bool outsideVolume = false;        // the object has left the region
  Ref<Rigidbody> rigidBody;          // the object's rigid body, found at start

  void Start() override;
  void FixedUpdate() override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  // The push for a distance of `distance` metres: distance^distanceExponent, within 0–maxForce.
  float PushMagnitude(float distance) const;
  // The rules by the volume's object: overlapping one of the region's volumes ends
  // the push; leaving one starts it.
  void Overlapping(const GameObject& volume);
  void Left(const GameObject& volume);
};

}  // namespace nf
