// EnemyHealth: the floating health bar above an enemy. The bar shows while the enemy is
// wounded, its fill gliding a quarter of the way to the enemy's health each frame, and
// hides at full health and at death. While it shows, its holder object (a world-space
// canvas) turns as the main camera is turned, so that it faces the player square on.
// The engine calls Start and Update.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace nf {

class AIBehaviour;
class Image;

class EnemyHealth final : public Behaviour {
 public:
  Ref<GameObject> enemyHealthObject;  // the bar object shown and hidden
  Ref<Image> enemyHealthBar;          // the bar; its fill 0–1 follows the health
  float enemyMaxHitPoints = 0.0f;     // the enemy's health at start, health points
  Ref<AIBehaviour> aIBehaviour;       // the enemy: the first AIBehaviour on this object or above, found at start

  // Share of the gap between the fill and the health closed per frame.
  static constexpr float kFillGlide = 0.25f;

  void Start() override;
  void Update() override;

 private:
  void ShowBar(bool shown);

  // The camera last found by its tag; searched for again only once it is gone or
  // untagged, because a search walks every object of the scene.
  Ref<GameObject> camera_;
};

}  // namespace nf
