// AIBehaviour: an enemy's whole mind — it patrols a loop of waypoints, chases the player
// on the navigation mesh once it notices them, stops at shooting distance, faces the
// player and shoots, takes the player's bullets, alerts its neighbours and dies. The
// engine calls Start and Update; the sense volume and neighbours call CheckPlayerRange;
// the player's projectile calls Takedamage; the enemy's animations call the rest by name.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "enemies/enemy_links.h"
#include "player/damage_intake.h"

namespace nf {

class AIBehaviour final : public Behaviour, public DamageIntake {
 public:
  // ---- health (damage intake and death) ----
  float currentHealth = 100.0f;  // health points; only falls. Dead below 1
  float takeDamage = 0.0f;       // health lost per projectile hit, ≥ 0
  bool isDead = false;           // set once by the health check, never cleared

  // ---- found at start ----
  Ref<NavMeshAgent> agent;  // the agent on the enemy's own object
  Ref<Animator> anim;       // the animation controller on the enemy's own object
  Ref<GameObject> player;   // the object tagged "Player"

  // ---- patrol ----
  bool isFiringWitch = false;          // shots cast a visible spell projectile instead of the attack sound
  bool canPatrol = false;              // patrol mode
  std::vector<Ref<GameObject>> wayPoints;  // the patrol loop, in order
  int32_t wayPointCounter = 0;         // index into wayPoints of the point walked to
  float patrolingSpeed = 0.0f;         // agent speed while patrolling, m/s
  float distanceToMoveNextPoint = 0.0f;  // a waypoint nearer than this (metres) counts as reached
  float agentStopDistance = 0.0f;      // agent stopping distance until the player is noticed, metres

  // ---- chase and shoot ----
  bool chasePlayer = false;          // chase mode
  float chaseStopDistanse = 0.0f;    // metres: nearer starts shooting, farther resumes the chase
  // Metres. Scene data only: a chase, once begun, ends only by coming nearer than
  // chaseStopDistanse or by death, whatever this says.
  float outOfRangeDistanse = 0.0f;
  float chaseSpeed = 0.0f;           // agent speed while chasing, m/s
  float extraRotationSpeed = 0.0f;   // ExtraRotation turn factor, per second
  Ref<AudioSource> attackSound;      // a non-witch shot
  Ref<AudioSource> angrySound;       // the alert, at most once per life
  Ref<AudioSource> dieSound;         // death
  bool canShoot = false;             // shooting mode
  Ref<GameObject> shootPoint;        // muzzle or hand; the spell projectile leaves from here
  Ref<GameObject> bulletToSpawn;     // template of the witch's spell projectile (decoration)
  Ref<GameObject> blood;             // template of the blood spawned at the player per shot
  Ref<GameObject> fireParticle;      // shown when the body disappears
  std::vector<Ref<GameObject>> disableObjects;  // body parts hidden when the body disappears
  Ref<ParticleSystem> witchSpellInHand;   // spell glow in one hand
  Ref<ParticleSystem> witchSpellInHand1;  // spell glow in the other hand

  // ---- alerting ----
  bool isAlerted = false;  // alerted by a hit, its own or a neighbour's
  nf::Hit Hit;             // the hit record every shot reuses; Damage, Position and Attacker are set per shot
  Ref<CharacterHealth> characterHealth;  // the player's health, the first found at start
  std::vector<Ref<AIBehaviour>> enemies;  // every enemy present at start, this one included
  bool playAngrySoundOnce = false;        // the alert sound has played
  float minDistance = 10.0f;              // alert radius, metres; not set by the scene

  // Damage every shot deals, whatever the enemy.
  static constexpr float kShotDamage = 20.0f;

  void Start() override;
  void Update() override;

  // ---- called by the sense volume, neighbours and the player's projectile ----
  // The enemy has noticed the player: chase from now on, stopping at chaseStopDistanse.
  void CheckPlayerRange();
  // One bullet of the player struck: alert (once) and lose takeDamage.
  void Takedamage() override;
  // Alerts the enemies nearer than minDistance to `bulletHitPoint` that are not alerted yet.
  void CheckNearestEnemyAndActivate(Vector3 bulletHitPoint);
  // The health check closing every frame step: the first one below 1 health kills.
  void CheckHealth();
  // Called 1 second after death: no longer an enemy to projectiles; gone 4 seconds later.
  void DestroyMesh();

  // ---- called by the enemy's animations ----
  void Shoot();
  void StartShooting();
  void WitchSpellInHangFun();
  Sequence LightOnShoot(float time);
  void DisappearCharacter();
  void ExtraRotation();
  void FakeShoot() {}
  void StartEmitters() {}

  // ---- frame-step pieces, callable on their own ----
  void Patroling();
  void Chasing();
  void Move(Vector3 point);
  static float FindDistance(Vector3 a, Vector3 b);
  void StopPatroling();
  void StopChasing();
  void ResumeChasing();

 private:
  // The three mode bools of the animation controller, one of which is true.
  void SetModeBools(bool walk, bool chase, bool shoot);
  float DistanceToPlayer() const;
  // A copy of `blood` at the player, raised 0.5–1.2 m; null without a template or player.
  GameObject* SpawnBloodAtPlayer();
};

}  // namespace nf
