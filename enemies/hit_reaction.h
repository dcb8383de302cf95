// HitReaction: how an enemy shows that a bullet of the player struck it. Each hit
// ("OnHit") spurts blood where it struck and jolts the body back for a moment; the
// enemy's death throws a burst large enough to read from 20 m. Sits on the enemy's root,
// next to its AIBehaviour; the body is the object its animator poses.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "framework/hit.h"

namespace nf {

class AIBehaviour;

class HitReaction final : public Behaviour {
 public:
  Ref<GameObject> body;          // the posed body that flinches
  Ref<GameObject> blood;         // template of the spurt at each hit
  Ref<GameObject> deathBurst;    // template of the burst at death
  float flinchDegrees = 14;      // the body's backward tilt at a hit's peak
  float flinchSeconds = 0.2f;    // scaled seconds the flinch takes to settle
  float bloodSeconds = 1.5f;     // scaled seconds a spurt lasts
  float burstSeconds = 3;        // scaled seconds the death burst lasts

  // "OnHit": a bullet struck this enemy.
  void OnHit(Hit hit);
  void LateUpdate() override;

  // The body's tilt from the flinch now, degrees.
  float flinch() const { return applied_; }

 private:
  // The enemy's behaviour, which says when it died: found once, and again while there is
  // none. A copy starts without it, so an Instantiate copy finds its own.
  struct MindRef {
    MindRef() = default;
    MindRef(const MindRef&) : MindRef() {}
    MindRef& operator=(const MindRef&) = delete;
    Ref<AIBehaviour> ref;
  };
  const AIBehaviour* Mind();

  MindRef mind_;
  float flinchLeft_ = 0;                       // scaled seconds of the flinch still to run
  float applied_ = 0;                          // degrees of tilt last put on the body
  Quaternion leftRotation_ = IdentityRotation();  // the body's rotation as this left it
  bool burst_ = false;                         // the death burst was thrown
};

}  // namespace nf
