// Animator: a behaviour that runs its object through an animator controller — bool
// and trigger parameters, states and their transitions, events that call methods by
// name on the object, and a procedural pose written to the object's transform or to a
// pose target's (an enemy's body, so that the pose rides on the root its navigation
// agent moves). The animation system advances every enabled animator once a frame in
// scaled time; a disabled one neither advances nor fires events.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/animation/animator_controller_ref.h"
#include "engine/animation/animator_playback.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace nf {

class Animator final : public Behaviour {
 public:
  // The controller asset. Another controller starts over at its entry state.
  AnimatorControllerRef controller;
  // Writes the current state's pose to the posed object's local position and rotation,
  // as offsets from its rest pose (its local pose at Awake, or when it first becomes
  // the posed object). Only a pose that changes is written, so states without a pose
  // leave the transform to other code.
  bool applyPose = true;
  // The object the pose moves, typically a child holding the visible body; none (or
  // one that has been removed): the animator's own object.
  Ref<GameObject> poseTarget;

  // Parameters and states by name; a name the controller lacks (or no controller) is
  // an error line naming the object and the controller, and changes nothing.
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;  // false on error
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  // Jumps to the state's start now, whatever the transitions say.
  void Play(const std::string& stateName);

  // The current state's name ("" without a controller) and passes through it.
  std::string_view currentStateName() const;
  double normalizedTime() const;
  // The pose of the current state, relative to the rest pose.
  AnimatedPose pose() const;

  void Awake() override;

 private:
  friend class AnimationSystem;
  // One frame of `dt` scaled seconds: moves on, writes the pose, sends the events passed.
  void Advance(float dt);
  // The playback of the current controller, built on first use; null without one.
  AnimatorPlayback* Playback() const;
  void Report(const Status& status) const;
  void WritePose(const AnimatedPose& pose);
  // Takes the rest pose of the object the pose now moves, when it is not the one held.
  Transform& PosedTransform();

  // Per-object state. A copy starts with none: an Instantiate copy begins at the entry
  // state with its own rest pose.
  struct Runtime {
    Runtime() = default;
    Runtime(const Runtime&) : Runtime() {}
    Runtime& operator=(const Runtime&) = delete;

    std::optional<AnimatorPlayback> playback;      // of `controller`; rebuilt when it changes
    Ref<GameObject> posed;                         // whose rest pose is held
    Vector3 restPosition{0.0f};                    // its local position at rest
    Quaternion restRotation = IdentityRotation();  // its local rotation at rest
    AnimatedPose written;                          // the pose last written to its transform
  };
  // Mutable because the playback is built on first use, reads included.
  mutable Runtime runtime_;
};

}  // namespace nf
