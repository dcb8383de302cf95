/*
 * Finds the enemy's AIBehaviour once at start, then passes both boundary callbacks through one
 * filter that calls its CheckPlayerRange.
 */
#include "enemies/ai_sense.h"

#include "enemies/ai_behaviour.h"
#include "enemies/enemy_links.h"

namespace nf {

void AISense::Start() { aibehave = GetComponentInParent<AIBehaviour>(); }

void AISense::OnTriggerEnter(Collider& other) { Sense(other.gameObject()); }

void AISense::OnTriggerExit(Collider& other) { Sense(other.gameObject()); }

void AISense::Sense(GameObject& other) {
  // Testing the root's tag lets any child collider of the player count.
  if (!other.transform().root().gameObject().CompareTag("Player")) return;
  if (aibehave) aibehave->CheckPlayerRange();
}

}  // namespace nf
