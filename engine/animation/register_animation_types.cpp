/*
 * Describes Animator to a type registry under string names kept apart from the C++ ones, so a
 * member can be renamed freely while changing a string breaks data that uses it.
 */
#include "engine/animation/register_animation_types.h"

#include "engine/animation/animator.h"
#include "engine/core/type_registry.h"

namespace nf {

void RegisterAnimationTypes(TypeRegistry& types) {
  types.Register<Animator>("Animator", [](TypeBuilder<Animator>& t) {
    t.Field("controller", &Animator::controller)
        .Field("applyPose", &Animator::applyPose)
        .Field("poseTarget", &Animator::poseTarget)
        .Method("SetTrigger", &Animator::SetTrigger)
        .Method("ResetTrigger", &Animator::ResetTrigger)
        .Method("Play", &Animator::Play);
  });
}

}  // namespace nf
