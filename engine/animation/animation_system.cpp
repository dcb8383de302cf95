/*
 * Holds references to the animators that registered themselves in Awake, advances the running ones
 * each frame and sweeps out those that have been removed.
 */
#include "engine/animation/animation_system.h"

#include "engine/animation/animator.h"
#include "engine/core/world.h"

namespace nf {

AnimationSystem::AnimationSystem(World& world) : controllers_(world.types(), world.settings().assetDirectory) {}

void AnimationSystem::Add(Animator& animator) { animators_.emplace_back(&animator); }

void AnimationSystem::Animate(World& world) {
  const float dt = world.time().deltaTime;
  // Animators woken by an event handler join next frame; the list may grow meanwhile.
  const std::size_t count = animators_.size();
  bool anyRemoved = false;
  for (std::size_t i = 0; i < count; ++i) {
    Animator* animator = animators_[i].get();
    // A removed animator reads as null. It is only noted here, because erasing inside the loop
    // would shift the indices that count was taken for; the sweep follows once the loop is done.
    if (!animator) {
      anyRemoved = true;
      continue;
    }
    if (animator->isActiveAndEnabled()) animator->Advance(dt);
  }
  if (anyRemoved) std::erase_if(animators_, [](const Ref<Animator>& ref) { return !ref; });
}

Result<AnimatorControllerRef> AnimationSystem::LoadController(std::string_view assetPath) {
  Result<std::shared_ptr<const AnimatorController>> loaded = controllers_.Load(assetPath);
  if (!loaded) return loaded.status();
  return AnimatorControllerRef{std::string(assetPath), *loaded};
}

}  // namespace nf
