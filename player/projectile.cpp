/*
 * Moves a projectile in a straight line until it has covered its distance, then delivers the hit
 * it carries to its target and destroys itself. Nothing is tested for collision on the way.
 */
#include "player/projectile.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "player/damage_intake.h"

namespace nf {

void Projectile::Update() {
  float dt = time().deltaTime;
  transform().SetPosition(transform().position() + Direction * (Speed * dt));
  _path += Speed * dt;
  // At Speed 100 and 0.02 s frames, a Distance of 5 is reached on the third frame, at 6.
  if (_path < Distance) return;
  if (GameObject* target = Target.get()) {
    if (target->CompareTag("Enemy")) {
      if (DamageIntake* intake = target->GetComponent<DamageIntake>()) {
        intake->Takedamage();
      } else {
        log().Error("Projectile: " + target->path() + " is tagged \"Enemy\" but has no enemy damage intake");
      }
    }
    target->SendMessage("OnHit", Hit, SendMessageOptions::DontRequireReceiver);
  }
  world().Destroy(gameObject());
}

}  // namespace nf
