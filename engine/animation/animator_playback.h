// AnimatorPlayback: one object's run through a shared AnimatorController — parameter
// values, the current state and its time. The Animator component advances it once a
// frame with scaled time and dispatches the events it returns.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/animation/procedural_pose.h"
#include "engine/core/status.h"

namespace nf {

// What one Advance produced.
struct AnimatorStep {
  std::vector<AnimationEvent> events;  // those whose time was passed, in the order they were passed
  AnimatedPose pose;                   // the current state's pose after the advance
};

class AnimatorPlayback {
 public:
  // Starts in the controller's entry state at time 0, bools at their defaults.
  explicit AnimatorPlayback(std::shared_ptr<const AnimatorController> controller);

  // Errors name the controller's file and the parameter; nothing changes on error.
  Status SetBool(std::string_view name, bool value);
  Result<bool> GetBool(std::string_view name) const;
  // A trigger stays set until a transition that tests it fires, or ResetTrigger.
  Status SetTrigger(std::string_view name);
  Status ResetTrigger(std::string_view name);
  Result<bool> IsTriggerSet(std::string_view name) const;

  // Jumps to the state's start now, whatever the transitions say.
  Status Play(std::string_view stateName);

  // Moves on by `dt` seconds of scaled time. First the first transition that holds
  // fires (any-state ones first, then the current state's, in file order), entering
  // its target at time 0; then the state's time moves on and every event passed —
  // once per pass, so a looping state's fire again each loop — is returned in order.
  // dt 0 changes nothing and returns no events.
  AnimatorStep Advance(float dt);

  const std::string& currentStateName() const;
  // Passes through the current state: 0 at entry, 1 at its end; a looping state's
  // keeps counting (2.5 = half-way through the third pass).
  double normalizedTime() const;
  const AnimatedPose& pose() const { return pose_; }
  const AnimatorController& controller() const { return *controller_; }

 private:
  // The parameter of that name and type, or an error naming both.
  Result<std::size_t> Parameter(std::string_view name, ParameterType type) const;
  bool Holds(const ControllerTransition& transition) const;
  void Enter(std::size_t state);
  void CollectEvents(double from, double to, std::vector<AnimationEvent>& out) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<bool> values_;  // per parameter: a bool's value or whether a trigger is set
  std::size_t state_ = 0;     // index into controller_->states
  double time_ = 0.0;         // seconds in the state; loops do not wrap it, one-shots stop at the length
  AnimatedPose pose_;
};

}  // namespace nf
