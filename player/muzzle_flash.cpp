/*
 * Shows a brief flash and a springy kick for each shot. Awake records the model's rest pose, Start
 * subscribes to the gun's Fired callback, each shot adds to the kick, and LateUpdate fades it and
 * poses the model.
 */
#include "player/muzzle_flash.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "player/base_gun.h"

namespace nf {

namespace {

constexpr float kLargestKick = 3;  // shots' worth of kick the model can pile up

}  // namespace

void MuzzleFlash::Awake() {
  if (model) {
    restPosition_ = model->transform().localPosition();
    restRotation_ = model->transform().localRotation();
  }
  if (flash) flash->SetActive(false);
}

void MuzzleFlash::Start() {
  BaseGun* gun = GetComponent<BaseGun>();
  if (!gun) return;
  // The callback holds a Ref, not a bare pointer, so a shot fired after this component is gone
  // does nothing.
  Ref<MuzzleFlash> self(this);
  gun->Fired.Add([self] {
    if (MuzzleFlash* flash = self.get()) flash->OnFired();
  });
}

void MuzzleFlash::OnFired() {
  flashLeft_ = flashSeconds;
  if (flash) flash->SetActive(true);
  // Rapid shots add up only to three kicks: at 0.035 per shot the model stops at 0.105.
  kick_.x = std::min(kick_.x + kickBack, kickBack * kLargestKick);
  kick_.y = std::min(kick_.y + kickPitch, kickPitch * kLargestKick);
}

void MuzzleFlash::LateUpdate() {
  const float dt = time().deltaTime;
  if (flashLeft_ > 0) {
    flashLeft_ -= dt;
    if (flashLeft_ <= 0 && flash) flash->SetActive(false);
  }
  // Exponential decay makes the spring-back independent of frame rate; at recovery 14, 0.05 s
  // leaves about half the kick.
  kick_ *= std::exp(-recovery * dt);
  if (model) {
    model->transform().SetLocalPosition(restPosition_ + Vector3{0, 0, -kick_.x});
    model->transform().SetLocalRotation(restRotation_ * Euler(-kick_.y, 0, 0));
  }
}

}  // namespace nf
