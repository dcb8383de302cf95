#include "match/health_bar.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/character_motor.h"
#include "framework/character_name.h"
#include "player/character_health.h"
#include "services/ads_manager.h"

namespace nf {

namespace {

bool RewardedVideoReady() { return AdsManager::instance && AdsManager::instance->CheckRewardedVideoAvailability(); }

}  // namespace

void HealthBar::LateUpdate() {
  // 1. A new target: its health and name, once.
  if (Target != _cachedTarget) {
    _cachedTarget = Target;
    _cachedCharacterHealth = Target ? Target->GetComponent<CharacterHealth>() : nullptr;
    _cachedCharacterName = Target ? Target->GetComponent<CharacterName>() : nullptr;
  }
  // 2. A character without health keeps the value last shown.
  if (_cachedCharacterHealth) Value = _cachedCharacterHealth->Health / _cachedCharacterHealth->MaxHealth;
  // 3.
  const bool hidden = (HideWhenDead && !(Value > std::numeric_limits<float>::min())) || (HideWhenNone && !Target);
  SetVisible(!hidden);
  if (hidden) return;
  // 4.
  if (Name) {
    if (_cachedCharacterName) {
      Name->text = _cachedCharacterName->Name;
    } else if (Target) {
      Name->text = Target->name;
    }
  }
  // The number beside the bar, rounded up so that a living player never reads 0.
  if (healthNumber && _cachedCharacterHealth) {
    healthNumber->text = std::to_string(static_cast<int>(std::ceil(std::max(0.0f, _cachedCharacterHealth->Health))));
  }
  // 5. The fill covers the fraction Value of the bar.
  if (FillRect) FillRect->anchorMax = Vector2{Value, 1};
  // 6.
  if (playerHealthImage) {
    playerHealthImage->SetFillAmount(Value);
    UpdateLowHealthWarning();
  }
}

void HealthBar::SetVisible(bool visible) {
  if (FillRect) FillRect->gameObject().SetActive(visible);
  if (BackgroundRect) BackgroundRect->gameObject().SetActive(visible);
  if (Name) Name->gameObject().SetActive(visible);
}

void HealthBar::UpdateLowHealthWarning() {
  const GameObject& imageObject = playerHealthImage->gameObject();
  auto* sound = imageObject.GetComponent<AudioSource>();
  auto* animator = imageObject.GetComponentInParent<Animator>();
  const auto* motor = Target ? Target->GetComponent<CharacterMotor>() : nullptr;
  const bool playing = sound && sound->isPlaying();
  if (motor && motor->IsAlive && Value <= kLowHealthFraction) {
    // The warning starts; while its sound keeps playing nothing more is done. The ad
    // service is asked only now, so a video that becomes ready later waits for a restart.
    if (playing) return;
    if (sound) sound->Play();
    if (animator) animator->SetEnabled(true);
    if (ReviveBtn && RewardedVideoReady()) ReviveBtn->SetActive(true);
  } else if (playing) {
    // Healthy again, or dead: the warning ends.
    sound->Stop();
    if (animator) animator->SetEnabled(false);
    if (ReviveBtn) ReviveBtn->SetActive(false);
  }
}

}  // namespace nf
