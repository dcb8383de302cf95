// ShotFeedback: what the player's shots show and sound like, the scene's bindings of the
// mission controller's feedback. It listens to every gun the player carries:
// - a bullet that strikes an enemy's head shows the headshot pop-up (GamePlay::HeadshotAnim);
// - the shot that kills the mission's last enemy flies in the slow-motion bullet view,
//   started at its launch and ended when it arrives (Disable/EnableObjectOnSlowMotionBullet);
// - a hit on an enemy flashes the hit marker on the crosshair, white, red once it kills,
//   and a kill plays the kill sound;
// - a bullet that strikes anything else throws sparks and dust there;
// - every shot is heard: enemies within `noiseRadius` that have not sensed the player
//   are alerted and come looking.
// Sits next to GamePlay on the mission controller.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "framework/hit.h"

namespace nf {

class AIBehaviour;
class AudioSource;
class GamePlay;

class ShotFeedback final : public Behaviour {
 public:
  Ref<GameObject> player;       // the player, whose guns are listened to
  Ref<GameObject> hitMarker;    // the crosshair's hit marker (its images), hidden between hits
  Ref<AudioSource> killSound;   // played when a hit of the player kills
  Ref<GameObject> impact;       // template of the sparks and dust where a bullet strikes a wall
  float noiseRadius = 30;       // metres within which a shot alerts an enemy
  float markerSeconds = 0.18f;  // real seconds the hit marker shows
  float headMargin = 0.08f;     // metres around an enemy's head mesh that still count as the head

  void Start() override;
  void Update() override;

  // A bullet of the player struck: the gun's hit record (also called by tests).
  void OnBulletHit(const Hit& hit);
  // The player's gun fired a shot from `origin`.
  void OnShotFired(Vector3 origin);
  // Trigger pulls of the player's guns that fired, and bullets of them that struck an enemy.
  int shotsFired() const { return shots_; }
  int enemyHits() const { return hits_; }
  // The bullet view of the last kill runs.
  bool slowMotionRunning() const { return slowMotionTarget_ || slowMotionStarted_; }

  // Whether a bullet along `direction` through `point` passes through the head of `enemy`.
  bool StrikesHead(const GameObject& enemy, Vector3 point, Vector3 direction) const;

 private:
  void ShowMarker(bool kill);
  void EndSlowMotion();

  Ref<GameObject> slowMotionTarget_;   // the last enemy, while the shot that kills it flies
  bool slowMotionStarted_ = false;     // the view was started and not yet ended
  float slowMotionRealSeconds_ = 0;    // real seconds the view has run
  int pendingFrame_ = -1;              // the frame whose hits pendingHits_ counts
  int pendingHits_ = 0;                // hits on the last enemy in that frame
  std::vector<Ref<AIBehaviour>> wounded_;  // enemies hit and not yet seen dead
  float markerLeft_ = 0;               // real seconds the marker still shows
  int shots_ = 0;
  int hits_ = 0;
};

}  // namespace nf
