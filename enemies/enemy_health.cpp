#include "enemies/enemy_health.h"

#include "enemies/ai_behaviour.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"

namespace nf {

void EnemyHealth::Start() {
  aIBehaviour = GetComponentInParent<AIBehaviour>();
  if (!aIBehaviour) {
    log().Error("EnemyHealth on " + gameObject().path() + ": no AIBehaviour on the object or above it");
    return;
  }
  enemyMaxHitPoints = aIBehaviour->currentHealth;
}

void EnemyHealth::Update() {
  if (!aIBehaviour) return;
  float health = aIBehaviour->currentHealth;
  // Dead below one health point, so a dead enemy may keep a sliver of health.
  bool wounded = !aIBehaviour->isDead && health > 0.0f && health < enemyMaxHitPoints;
  ShowBar(wounded);
  // A hidden bar needs neither gliding nor turning: most enemies of a level are unhurt.
  if (!wounded) return;
  if (enemyHealthBar) {
    enemyHealthBar->SetFillAmount(Lerp(enemyHealthBar->fillAmount(), health / enemyMaxHitPoints, kFillGlide));
  }
  // The main camera is the one tagged "MainCamera", as every scene tags its viewing camera.
  if (!camera_ || !camera_->CompareTag("MainCamera")) camera_ = world().FindWithTag("MainCamera");
  // A look-at that turns the panel's face to the camera's position. A world-space canvas
  // reads looking along its +Z, so the holder looks at the point opposite the camera:
  // its +Z then runs from the camera through the panel and the bar is not mirrored.
  if (camera_) {
    const Vector3 here = transform().position();
    transform().LookAt(here + (here - camera_->transform().position()));
  }
}

void EnemyHealth::ShowBar(bool shown) {
  if (enemyHealthObject && enemyHealthObject->activeSelf() != shown) enemyHealthObject->SetActive(shown);
}

}  // namespace nf
