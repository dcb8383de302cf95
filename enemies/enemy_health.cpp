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
  // The main camera is the one tagged "MainCamera", as every scene tags its viewing camera.
  if (!camera_ || !camera_->CompareTag("MainCamera")) camera_ = world().FindWithTag("MainCamera");
  if (camera_) transform().LookAt(camera_->transform().position());
  if (!aIBehaviour) return;
  float health = aIBehaviour->currentHealth;
  if (health > 0.0f && health < enemyMaxHitPoints) {
    if (enemyHealthBar) {
      enemyHealthBar->SetFillAmount(Lerp(enemyHealthBar->fillAmount(), health / enemyMaxHitPoints, kFillGlide));
    }
    ShowBar(true);
  } else {
    ShowBar(false);
  }
}

void EnemyHealth::ShowBar(bool shown) {
  if (enemyHealthObject && enemyHealthObject->activeSelf() != shown) enemyHealthObject->SetActive(shown);
}

}  // namespace nf
