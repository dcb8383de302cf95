/*
 * Runs one enemy as a set of modes held in the flags canPatrol, chasePlayer, canShoot and isDead.
 * Update tests them in a fixed order each frame, steers the agent and mirrors the mode in the
 * animator's bools. Damage and alerts only change the flags and health; the next Update acts on
 * them. Update never fires a shot itself: Shoot is a separate entry that delivers the damage, and
 * StartShooting shows the shoot point that a witch's shot hides.
 */
#include "enemies/ai_behaviour.h"

#include <string>

#include "engine/core/world.h"
#include "state/game_constants_local.h"

namespace nf {

namespace {
// Impulse given to the witch's spell projectile along the shoot point's forward axis, N·s.
constexpr float kSpellImpulse = 150.0f;
// The shot's hit point is at this height above the ground under the player, metres.
constexpr float kShotHitHeight = 1.0f;
// Blood appears this far above the player's position, metres (inclusive range).
constexpr float kBloodMinHeight = 0.5f;
constexpr float kBloodMaxHeight = 1.2f;
// Seconds a shot's blood stays.
constexpr float kBloodLifetime = 2.0f;
// Seconds from death to DestroyMesh, and from DestroyMesh to removal.
constexpr float kUntagDelay = 1.0f;
// Counted from DestroyMesh, so the body is removed about 5 seconds after death.
constexpr float kRemovalDelay = 4.0f;
}  // namespace

void AIBehaviour::Start() {
  player = world().FindWithTag("Player");
  agent = GetComponent<NavMeshAgent>();
  anim = GetComponent<Animator>();
  if (!agent) log().Error("AIBehaviour on " + gameObject().path() + ": no NavMeshAgent on the enemy's object");
  if (!anim) log().Error("AIBehaviour on " + gameObject().path() + ": no Animator on the enemy's object");
  if (!player) log().Error("AIBehaviour on " + gameObject().path() + ": no object tagged \"Player\"");
  if (agent) agent->stoppingDistance = agentStopDistance;
  characterHealth = world().FindObjectOfType<CharacterHealth>();
  // The list is taken once, so enemies created later are not alerted through it.
  enemies.clear();
  for (AIBehaviour* enemy : world().FindObjectsOfType<AIBehaviour>()) enemies.emplace_back(enemy);
}

void AIBehaviour::Update() {
  // 1. The dead only stay dead: the body stops and lets shots through.
  if (isDead) {
    // Repeated every frame, because a hit on a dead enemy can set chasePlayer again in Takedamage.
    StopChasing();
    canShoot = false;
    if (Collider* collider = GetComponent<Collider>()) collider->SetEnabled(false);
    return;
  }
  // 2. Patrol.
  if (canPatrol) Patroling();
  // 3. Chase; this may hand over to shooting within the same frame.
  if (chasePlayer) {
    Chasing();
    SetModeBools(false, true, false);
  }
  // 4. Shoot, or resume the chase once the player is farther than the stop distance.
  if (canShoot) {
    if (player) transform().LookAt(player->transform().position());
    SetModeBools(false, false, true);
    // Chasing hands over strictly below the stop distance and this resumes strictly above it, so
    // at exactly that distance the mode stays. With a distance of 10, the enemy shoots at 9.9 and
    // chases again at 10.1.
    if (DistanceToPlayer() > chaseStopDistanse) ResumeChasing();
  }
  // 5. Health check last.
  CheckHealth();
}

void AIBehaviour::Patroling() {
  if (wayPoints.empty()) {
    if (anim) anim->Play("Idle");
    return;
  }
  SetModeBools(true, false, false);
  // A counter the scene set out of range restarts the loop rather than indexing past it.
  if (wayPointCounter < 0 || static_cast<size_t>(wayPointCounter) >= wayPoints.size()) wayPointCounter = 0;
  const Ref<GameObject>& target = wayPoints[static_cast<size_t>(wayPointCounter)];
  // The counter moves on before the destination is set, so the enemy heads for the next point in
  // the same frame. With three points it runs 0, 1, 2, 0.
  if (target && FindDistance(transform().position(), target->transform().position()) < distanceToMoveNextPoint) {
    ++wayPointCounter;
    if (static_cast<size_t>(wayPointCounter) == wayPoints.size()) wayPointCounter = 0;
  }
  if (agent) agent->speed = patrolingSpeed;
  const Ref<GameObject>& next = wayPoints[static_cast<size_t>(wayPointCounter)];
  if (next) Move(next->transform().position());
}

void AIBehaviour::Chasing() {
  canShoot = false;
  if (agent) {
    agent->isStopped = false;
    agent->speed = chaseSpeed;
    if (player) agent->SetDestination(player->transform().position());
  }
  if (DistanceToPlayer() < chaseStopDistanse) {
    StopChasing();
    canShoot = true;
  }
}

void AIBehaviour::Move(Vector3 point) {
  if (!agent) return;
  // An earlier stop would otherwise keep the agent standing despite its new destination.
  agent->isStopped = false;
  agent->SetDestination(point);
}

float AIBehaviour::FindDistance(Vector3 a, Vector3 b) { return Distance(a, b); }

void AIBehaviour::StopPatroling() {
  canPatrol = false;
  if (agent) agent->isStopped = true;
}

void AIBehaviour::StopChasing() {
  if (agent) agent->isStopped = true;
  chasePlayer = false;
}

void AIBehaviour::ResumeChasing() {
  if (agent) agent->isStopped = false;
  chasePlayer = true;
  canShoot = false;
}

void AIBehaviour::CheckPlayerRange() {
  chasePlayer = true;
  if (agent) agent->stoppingDistance = chaseStopDistanse;
  // This also halts the agent; Chasing lets it go again in the enemy's next Update.
  StopPatroling();
}

void AIBehaviour::Takedamage() {
  // chasePlayer is also false while shooting, so a hit then restarts the chase; the next Chasing
  // returns to shooting if the player is still near enough.
  if (!chasePlayer) {
    canPatrol = false;
    chasePlayer = true;
    // Set before the search, whose list can include this enemy, so that it does not alert itself.
    isAlerted = true;
    CheckNearestEnemyAndActivate(transform().position());
    if ((!angrySound || !angrySound->isPlaying()) && !playAngrySoundOnce) {
      // Never cleared here, so the sound starts at most once for each enemy.
      playAngrySoundOnce = true;
      if (angrySound) angrySound->Play();
    }
  }
  currentHealth -= takeDamage;
}

// The alert does not spread further: CheckPlayerRange starts the chase without searching for
// neighbours of its own.
void AIBehaviour::CheckNearestEnemyAndActivate(Vector3 bulletHitPoint) {
  for (const Ref<AIBehaviour>& ref : enemies) {
    AIBehaviour* enemy = ref.get();
    if (!enemy) continue;
    if (FindDistance(enemy->transform().position(), bulletHitPoint) < minDistance && !enemy->isAlerted) {
      enemy->isAlerted = true;
      enemy->CheckPlayerRange();
    }
  }
}

void AIBehaviour::CheckHealth() {
  // Health below 1 is death, so 0.5 left counts as dead. Setting isDead at once keeps the kill
  // from being counted twice.
  if (!(currentHealth < 1.0f) || isDead) return;
  isDead = true;
  GameConstantsLocal::enemiesKilledCount += 1;
  if (anim) {
    // The mode bools are cleared so that none of them competes with the death trigger.
    anim->SetBool("chase", false);
    anim->SetBool("walk", false);
    anim->SetBool("shoot", false);
    anim->SetTrigger("dead");
  }
  if (dieSound && !dieSound->isPlaying()) dieSound->Play();
  if (angrySound) angrySound->Pause();
  Invoke("DestroyMesh", kUntagDelay);
}

void AIBehaviour::DestroyMesh() {
  gameObject().tag = "Untagged";
  world().Destroy(gameObject(), kRemovalDelay);
}

void AIBehaviour::Shoot() {
  // Without this, shots would go on hitting a player who is already dead.
  if (!characterHealth || characterHealth->Health <= 0.0f) return;
  if (isFiringWitch) {
    if (shootPoint) {
      shootPoint->SetActive(false);
      if (bulletToSpawn) {
        const Transform& muzzle = shootPoint->transform();
        GameObject& spell = world().Instantiate(*bulletToSpawn, muzzle.position(), muzzle.rotation());
        Rigidbody* body = spell.GetComponent<Rigidbody>();
        // The impulse needs a body, so a spell prefab without one is given it here.
        if (!body) body = &spell.AddComponent<Rigidbody>();
        // An impulse changes speed by its size divided by the mass: 150 N·s gives a 1 kg body 150
        // m/s.
        body->AddForce(muzzle.forward() * kSpellImpulse, ForceMode::Impulse);
      }
    }
  } else if (attackSound && !attackSound->isPlaying()) {
    attackSound->Play();
  }
  GameObject& target = characterHealth->gameObject();
  Vector3 at = target.transform().position();
  Hit.Damage = kShotDamage;
  Hit.Position = Vector3(at.x, kShotHitHeight, at.z);
  Hit.Attacker = &gameObject();
  // The damage is sent directly for both kinds of attack, whatever path the spell takes. The type
  // is written nf::Hit because the member Hit hides it, and the message carries a copy.
  target.SendMessage("OnHit", nf::Hit(Hit), SendMessageOptions::DontRequireReceiver);
  if (GameObject* spawned = SpawnBloodAtPlayer()) world().Destroy(*spawned, kBloodLifetime);
}

void AIBehaviour::StartShooting() {
  if (shootPoint) shootPoint->SetActive(true);
}

void AIBehaviour::WitchSpellInHangFun() {
  if (witchSpellInHand) witchSpellInHand->Play();
  if (witchSpellInHand1) witchSpellInHand1->Play();
}

Sequence AIBehaviour::LightOnShoot(float time) {
  co_await WaitForSeconds{time};
  SpawnBloodAtPlayer();
}

void AIBehaviour::DisappearCharacter() {
  if (fireParticle) fireParticle->SetActive(true);
  for (const Ref<GameObject>& part : disableObjects) {
    if (part) part->SetActive(false);
  }
}

void AIBehaviour::ExtraRotation() {
  if (!agent) return;
  Vector3 heading = agent->steeringTarget() - transform().position();
  // Standing on the steering point gives no direction to turn to.
  if (Magnitude(heading) == 0.0f) return;
  // Each frame covers a fraction of the angle left, so the turn slows as it nears the heading: a
  // speed of 5 over 0.02 s turns a tenth of the rest.
  transform().SetRotation(Slerp(transform().rotation(), LookRotation(heading), extraRotationSpeed * time().deltaTime));
}

// All three are written together so that no bool of the former mode stays set.
void AIBehaviour::SetModeBools(bool walk, bool chase, bool shoot) {
  if (!anim) return;
  anim->SetBool("walk", walk);
  anim->SetBool("chase", chase);
  anim->SetBool("shoot", shoot);
}

float AIBehaviour::DistanceToPlayer() const {
  // Without a player nothing is near or far: the enemy keeps its mode.
  if (!player) return chaseStopDistanse;
  return FindDistance(transform().position(), player->transform().position());
}

// Returns the new object so that the caller can limit its lifetime, or null without a blood prefab
// or a player. For a player at height 2 the blood appears between 2.5 and 3.2.
GameObject* AIBehaviour::SpawnBloodAtPlayer() {
  if (!blood || !player) return nullptr;
  Vector3 at = player->transform().position();
  at.y += random().Range(kBloodMinHeight, kBloodMaxHeight);
  return &world().Instantiate(*blood, at, IdentityRotation());
}

}  // namespace nf
