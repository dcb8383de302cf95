// HealthBar: the player's health bar on the screen overlay. In its late step it shows the
// health fraction of its target, warns (sound and animation) while the player lives at
// 35 % or less, and during that warning offers the revive button when the ad service has a
// rewarded video ready.
#pragma once

#include "engine/core/component.h"

namespace nf {

class CharacterHealth;
class CharacterName;
class Image;
class RectTransform;
class Text;

class HealthBar final : public Behaviour {
 public:
  // Health fraction at or below which a living player is warned.
  static constexpr float kLowHealthFraction = 0.35f;

  Ref<GameObject> Target;          // the character shown; in a mission, the player's root object
  float Value = 0;                 // the fraction shown, 0 … 1
  bool HideWhenDead = false;       // hide the bar when Value is 0
  bool HideWhenNone = false;       // hide the bar when there is no Target
  Ref<RectTransform> BackgroundRect;  // the bar's background
  Ref<RectTransform> FillRect;        // the bar's fill; its upper anchor follows Value
  Ref<Image> playerHealthImage;    // filled to Value; its object carries the warning sound, it or an ancestor the warning's animator
  Ref<GameObject> ReviveBtn;       // offers a health refill by rewarded video during the warning
  Ref<Text> Name;                  // shows the character's name
  Ref<Text> healthNumber;          // shows the health left in whole points, beside the bar
  Ref<GameObject> _cachedTarget;              // Target as of the last late step
  Ref<CharacterHealth> _cachedCharacterHealth;  // its health, or none
  Ref<CharacterName> _cachedCharacterName;      // its display name, or none

  void LateUpdate() override;

 private:
  void SetVisible(bool visible);
  void UpdateLowHealthWarning();
};

}  // namespace nf
