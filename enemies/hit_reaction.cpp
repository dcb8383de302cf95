#include "enemies/hit_reaction.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "enemies/ai_behaviour.h"

namespace nf {

namespace {

constexpr float kBurstHeight = 0.8f;  // metres above the feet where the death burst starts

}  // namespace

const AIBehaviour* HitReaction::Mind() {
  if (!mind_.ref) mind_.ref = GetComponent<AIBehaviour>();
  return mind_.ref.get();
}

void HitReaction::OnHit(Hit hit) {
  const AIBehaviour* mind = Mind();
  if (mind && mind->isDead) return;
  flinchLeft_ = flinchSeconds;
  if (blood) {
    GameObject& spurt = world().Instantiate(*blood, hit.Position, LookRotation(hit.Normal));
    world().Destroy(spurt, bloodSeconds);
  }
}

void HitReaction::LateUpdate() {
  if (const AIBehaviour* mind = burst_ ? nullptr : Mind(); mind && mind->isDead) {
    burst_ = true;
    if (deathBurst) {
      GameObject& burst = world().Instantiate(*deathBurst, transform().position() + Vector3{0, kBurstHeight, 0},
                                              IdentityRotation());
      world().Destroy(burst, burstSeconds);
    }
  }
  // Between hits there is nothing to ease, and the body is left as the animator put it.
  if (flinchLeft_ <= 0 && applied_ == 0) return;
  if (!body) return;
  if (flinchLeft_ > 0) flinchLeft_ = std::max(0.0f, flinchLeft_ - time().deltaTime);
  // A quick jolt that eases back: full tilt at the hit, none when the time is up.
  const float share = flinchSeconds > 0 ? flinchLeft_ / flinchSeconds : 0;
  const float wanted = flinchDegrees * share * share;
  if (wanted == applied_) return;
  Transform& posed = body->transform();
  // The animator may have written the body since: then its rotation carries no old tilt.
  Quaternion base = posed.localRotation();
  if (base == leftRotation_) base = base * Euler(applied_, 0, 0);
  posed.SetLocalRotation(base * Euler(-wanted, 0, 0));
  applied_ = wanted;
  leftRotation_ = posed.localRotation();
}

}  // namespace nf
