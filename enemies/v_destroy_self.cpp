/*
 * Removes its own object through the world on whichever comes first: the delay sequence begun in
 * Start, or a contact callback that hands Touched an object tagged "Player".
 */
#include "enemies/v_destroy_self.h"

#include "enemies/enemy_links.h"
#include "engine/core/world.h"

namespace nf {

void vDestroySelf::Start() { StartSequence(DestroyAfterDelay()); }

void vDestroySelf::OnTriggerEnter(Collider& other) { Touched(other.gameObject()); }

void vDestroySelf::OnCollisionEnter(const Collision& collision) {
  if (collision.collider) Touched(collision.collider->gameObject());
}

void vDestroySelf::Touched(const GameObject& other) {
  if (other.CompareTag("Player")) world().Destroy(gameObject());
}

Sequence vDestroySelf::DestroyAfterDelay() {
  co_await WaitForSeconds{delay};
  world().Destroy(gameObject());
}

}  // namespace nf
