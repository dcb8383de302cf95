/*
 * Drives one object's playback of a controller. The name-based calls and the per-frame Advance all
 * obtain their state from Playback, which builds it when needed, so parameters can be set before
 * the first frame. Advance then moves time on, writes the pose against the captured rest pose, and
 * sends the events that were passed.
 */
#include "engine/animation/animator.h"

#include <any>
#include <type_traits>
#include <variant>

#include "engine/animation/animation_system.h"
#include "engine/core/world.h"

namespace nf {
namespace {

std::any ToAny(const EventArgument& argument) {
  // An event without an argument becomes an empty any, not one holding a monostate. The others
  // keep their type: int 0 becomes an any holding an int.
  return std::visit(
      [](const auto& value) -> std::any {
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::monostate>) {
          return {};
        } else {
          return value;
        }
      },
      argument);
}

}  // namespace

AnimatorPlayback* Animator::Playback() const {
  if (!controller) return nullptr;
  std::optional<AnimatorPlayback>& playback = runtime_.playback;
  // Compares controller identity, so assigning a different controller drops the old state and
  // parameter values at the next call that gets here, not at the assignment itself.
  if (!playback || &playback->controller() != controller.controller.get()) playback.emplace(controller.controller);
  return &*playback;
}

void Animator::Report(const Status& status) const {
  if (!status) log().Error("Animator on " + gameObject().path() + ": " + status.message());
}

void Animator::SetBool(std::string_view name, bool value) {
  if (AnimatorPlayback* playback = Playback()) {
    Report(playback->SetBool(name, value));
  } else {
    Report(Status::Error("SetBool(\"" + std::string(name) + "\") without a controller"));
  }
}

bool Animator::GetBool(std::string_view name) const {
  AnimatorPlayback* playback = Playback();
  if (!playback) {
    Report(Status::Error("GetBool(\"" + std::string(name) + "\") without a controller"));
    return false;
  }
  Result<bool> value = playback->GetBool(name);
  Report(value.status());
  // The value is read only when the lookup succeeded; a failed one has been reported and gives
  // false.
  return value.ok() && *value;
}

void Animator::SetTrigger(const std::string& name) {
  if (AnimatorPlayback* playback = Playback()) {
    Report(playback->SetTrigger(name));
  } else {
    Report(Status::Error("SetTrigger(\"" + name + "\") without a controller"));
  }
}

void Animator::ResetTrigger(const std::string& name) {
  if (AnimatorPlayback* playback = Playback()) {
    Report(playback->ResetTrigger(name));
  } else {
    Report(Status::Error("ResetTrigger(\"" + name + "\") without a controller"));
  }
}

void Animator::Play(const std::string& stateName) {
  if (AnimatorPlayback* playback = Playback()) {
    Report(playback->Play(stateName));
  } else {
    Report(Status::Error("Play(\"" + stateName + "\") without a controller"));
  }
}

std::string_view Animator::currentStateName() const {
  AnimatorPlayback* playback = Playback();
  return playback ? std::string_view(playback->currentStateName()) : std::string_view();
}

double Animator::normalizedTime() const {
  AnimatorPlayback* playback = Playback();
  return playback ? playback->normalizedTime() : 0.0;
}

AnimatedPose Animator::pose() const {
  AnimatorPlayback* playback = Playback();
  return playback ? playback->pose() : AnimatedPose{};
}

void Animator::Awake() {
  // Called for its side effect: it captures the rest pose before this animator has moved anything.
  PosedTransform();
  if (AnimationSystem* system = world().GetSystem<AnimationSystem>()) system->Add(*this);
}

Transform& Animator::PosedTransform() {
  GameObject& target = poseTarget ? *poseTarget : gameObject();
  if (runtime_.posed != &target) {
    runtime_.posed = &target;
    runtime_.restPosition = target.transform().localPosition();
    runtime_.restRotation = target.transform().localRotation();
    // Nothing has been written to the new target yet, so the comparison in WritePose must not use
    // the pose given to the previous one.
    runtime_.written = AnimatedPose{};
  }
  return target.transform();
}

void Animator::WritePose(const AnimatedPose& pose) {
  Transform& posed = PosedTransform();
  // Compares with the last pose written, not with the transform. Changing from a posed state to
  // one without a pose therefore writes once, back to rest, and then leaves the transform alone.
  if (pose.localPosition == runtime_.written.localPosition && pose.localRotation == runtime_.written.localRotation) {
    return;
  }
  runtime_.written = pose;
  // Starts from the rest values each time, not from the current transform, so offsets do not add
  // up over frames.
  posed.SetLocalPosition(runtime_.restPosition + pose.localPosition);
  posed.SetLocalRotation(runtime_.restRotation * pose.localRotation);
}

void Animator::Advance(float dt) {
  AnimatorPlayback* playback = Playback();
  if (!playback) return;
  AnimatorStep step = playback->Advance(dt);
  // The pose goes first, so event receivers find the transform already moved for this frame.
  if (applyPose) WritePose(step.pose);
  // A receiver may switch this animator off, deactivate the object or even unload
  // the scene: each event checks that the animator is still there and running.
  Ref<Animator> self(this);
  for (const AnimationEvent& event : step.events) {
    if (!self || !isActiveAndEnabled()) return;
    gameObject().SendMessage(event.method, ToAny(event.argument), SendMessageOptions::DontRequireReceiver);
  }
}

}  // namespace nf
