/*
 * Binds text names to members of the enemy components, so that data and by-name calls can reach
 * them without compiled references. Each Register call pairs a type name with a lambda that lists
 * that type's fields and methods through a chained builder. The strings are the contract with
 * whatever uses them: renaming a C++ member is harmless if its string stays, while changing a
 * string cuts off the data or calls that use the old one.
 */
#include "enemies/register_enemy_types.h"

#include "enemies/activate_effects.h"
#include "enemies/ai_behaviour.h"
#include "enemies/ai_sense.h"
#include "enemies/enemy_health.h"
#include "enemies/force_to_acessible_volume.h"
#include "enemies/hit_reaction.h"
#include "enemies/load_scene.h"
#include "enemies/v_destroy_self.h"
#include "engine/core/type_registry.h"
#include "engine/ui/image.h"

namespace nf {

// The strings repeat the members' odd spellings, such as "chaseStopDistanse" and
// "WitchSpellInHangFun", letter for letter. Correcting one here alone would break its match with
// existing scenes and animations.
void RegisterEnemyTypes(TypeRegistry& types) {
  // Only the tunable settings and OnHit are listed. The flinch timer, the applied tilt and the
  // burst flag are private running state and stay out. The "blood" here is the spurt on the struck
  // enemy, whereas AIBehaviour's "blood" is spawned at the player; names belong to their type, so
  // the two do not clash.
  types.Register<HitReaction>("HitReaction", [](TypeBuilder<HitReaction>& t) {
    t.Field("body", &HitReaction::body)
        .Field("blood", &HitReaction::blood)
        .Field("deathBurst", &HitReaction::deathBurst)
        .Field("flinchDegrees", &HitReaction::flinchDegrees)
        .Field("flinchSeconds", &HitReaction::flinchSeconds)
        .Field("bloodSeconds", &HitReaction::bloodSeconds)
        .Field("burstSeconds", &HitReaction::burstSeconds)
        .Method("OnHit", &HitReaction::OnHit);
  });
  // Running state such as isDead, canShoot and wayPointCounter is listed beside the settings.
  // minDistance is left out, so the alert radius keeps its default of 10 metres unless code
  // changes it. FakeShoot and StartEmitters have empty bodies but are listed because animations
  // call them by name. The static FindDistance and the private helpers are not listed.
  types.Register<AIBehaviour>("AIBehaviour", [](TypeBuilder<AIBehaviour>& t) {
    t.Field("currentHealth", &AIBehaviour::currentHealth)
        .Field("takeDamage", &AIBehaviour::takeDamage)
        .Field("isDead", &AIBehaviour::isDead)
        .Field("agent", &AIBehaviour::agent)
        .Field("anim", &AIBehaviour::anim)
        .Field("player", &AIBehaviour::player)
        .Field("isFiringWitch", &AIBehaviour::isFiringWitch)
        .Field("canPatrol", &AIBehaviour::canPatrol)
        .Field("wayPoints", &AIBehaviour::wayPoints)
        .Field("wayPointCounter", &AIBehaviour::wayPointCounter)
        .Field("patrolingSpeed", &AIBehaviour::patrolingSpeed)
        .Field("distanceToMoveNextPoint", &AIBehaviour::distanceToMoveNextPoint)
        .Field("agentStopDistance", &AIBehaviour::agentStopDistance)
        .Field("chasePlayer", &AIBehaviour::chasePlayer)
        .Field("chaseStopDistanse", &AIBehaviour::chaseStopDistanse)
        .Field("outOfRangeDistanse", &AIBehaviour::outOfRangeDistanse)
        .Field("chaseSpeed", &AIBehaviour::chaseSpeed)
        .Field("extraRotationSpeed", &AIBehaviour::extraRotationSpeed)
        .Field("attackSound", &AIBehaviour::attackSound)
        .Field("angrySound", &AIBehaviour::angrySound)
        .Field("dieSound", &AIBehaviour::dieSound)
        .Field("canShoot", &AIBehaviour::canShoot)
        .Field("shootPoint", &AIBehaviour::shootPoint)
        .Field("bulletToSpawn", &AIBehaviour::bulletToSpawn)
        .Field("blood", &AIBehaviour::blood)
        .Field("fireParticle", &AIBehaviour::fireParticle)
        .Field("disableObjects", &AIBehaviour::disableObjects)
        .Field("witchSpellInHand", &AIBehaviour::witchSpellInHand)
        .Field("witchSpellInHand1", &AIBehaviour::witchSpellInHand1)
        .Field("isAlerted", &AIBehaviour::isAlerted)
        .Field("Hit", &AIBehaviour::Hit)
        .Field("characterHealth", &AIBehaviour::characterHealth)
        .Field("enemies", &AIBehaviour::enemies)
        .Field("playAngrySoundOnce", &AIBehaviour::playAngrySoundOnce)
        .Method("CheckPlayerRange", &AIBehaviour::CheckPlayerRange)
        .Method("Takedamage", &AIBehaviour::Takedamage)
        .Method("CheckNearestEnemyAndActivate", &AIBehaviour::CheckNearestEnemyAndActivate)
        .Method("CheckHealth", &AIBehaviour::CheckHealth)
        .Method("DestroyMesh", &AIBehaviour::DestroyMesh)
        .Method("Shoot", &AIBehaviour::Shoot)
        .Method("StartShooting", &AIBehaviour::StartShooting)
        .Method("WitchSpellInHangFun", &AIBehaviour::WitchSpellInHangFun)
        .Method("LightOnShoot", &AIBehaviour::LightOnShoot)
        .Method("DisappearCharacter", &AIBehaviour::DisappearCharacter)
        .Method("ExtraRotation", &AIBehaviour::ExtraRotation)
        .Method("FakeShoot", &AIBehaviour::FakeShoot)
        .Method("StartEmitters", &AIBehaviour::StartEmitters)
        .Method("Patroling", &AIBehaviour::Patroling)
        .Method("Chasing", &AIBehaviour::Chasing)
        .Method("Move", &AIBehaviour::Move)
        .Method("StopPatroling", &AIBehaviour::StopPatroling)
        .Method("StopChasing", &AIBehaviour::StopChasing)
        .Method("ResumeChasing", &AIBehaviour::ResumeChasing);
  });
  // Start overwrites aibehave with the result of its search, so a value loaded before then does
  // not last.
  types.Register<AISense>("AISense", [](TypeBuilder<AISense>& t) { t.Field("aibehave", &AISense::aibehave); });
  // When Start finds an AIBehaviour, it replaces enemyMaxHitPoints with that enemy's
  // currentHealth. An enemy registered with currentHealth 60 therefore shows a full bar at 60,
  // whatever maximum was loaded.
  types.Register<EnemyHealth>("EnemyHealth", [](TypeBuilder<EnemyHealth>& t) {
    t.Field("enemyHealthObject", &EnemyHealth::enemyHealthObject)
        .Field("enemyHealthBar", &EnemyHealth::enemyHealthBar)
        .Field("enemyMaxHitPoints", &EnemyHealth::enemyMaxHitPoints)
        .Field("aIBehaviour", &EnemyHealth::aIBehaviour);
  });
  types.Register<ActivateEffects>("ActivateEffects", [](TypeBuilder<ActivateEffects>& t) {
    t.Field("particleEffect", &ActivateEffects::particleEffect);
  });
  types.Register<vDestroySelf>("vDestroySelf", [](TypeBuilder<vDestroySelf>& t) { t.Field("delay", &vDestroySelf::delay); });
  // Start resets rigidBody and both stored positions but leaves outsideVolume and
  // lastContactNormal as loaded. An object loaded with outsideVolume true is therefore pulled
  // toward its starting position until it overlaps a volume on the chosen layer or a ray finds a
  // nearer boundary point.
  types.Register<ForceToAcessibleVolume>("ForceToAcessibleVolume", [](TypeBuilder<ForceToAcessibleVolume>& t) {
    t.Field("maxForce", &ForceToAcessibleVolume::maxForce)
        .Field("distanceExponent", &ForceToAcessibleVolume::distanceExponent)
        .Field("accesibleVolumeLayer", &ForceToAcessibleVolume::accesibleVolumeLayer)
        .Field("lastContactNormal", &ForceToAcessibleVolume::lastContactNormal)
        .Field("lastContanctPosition", &ForceToAcessibleVolume::lastContanctPosition)
        .Field("previousPosition", &ForceToAcessibleVolume::previousPosition)
        .Field("outsideVolume", &ForceToAcessibleVolume::outsideVolume)
        .Field("rigidBody", &ForceToAcessibleVolume::rigidBody);
  });
  // The value goes straight to the scene manager as a build index, so reordering the build's
  // scenes changes which one a stored number loads.
  types.Register<LoadScene>("LoadScene", [](TypeBuilder<LoadScene>& t) { t.Field("level", &LoadScene::level); });
}

}  // namespace nf
