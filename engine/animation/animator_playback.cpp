/*
 * Steps one object through a controller it shares but does not change, keeping its own parameter
 * values, state index, time and last pose. Setters record parameter values and leave the state
 * alone; Advance then tests transitions, uses up the triggers of the one that fires, collects
 * events and evaluates the pose. The constructor, Play and Advance change state through Enter, so
 * time and pose start again together.
 */
#include "engine/animation/animator_playback.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

namespace nf {

AnimatorPlayback::AnimatorPlayback(std::shared_ptr<const AnimatorController> controller)
    : controller_(std::move(controller)) {
  assert(controller_ && !controller_->states.empty());
  // One value per parameter in the same order, so an index from Parameter or from a condition fits
  // values_ as well. Triggers start unset whatever their default says.
  for (const ControllerParameter& parameter : controller_->parameters) {
    values_.push_back(parameter.type == ParameterType::Bool && parameter.defaultValue);
  }
  Enter(controller_->entryState);
}

Result<std::size_t> AnimatorPlayback::Parameter(std::string_view name, ParameterType type) const {
  const std::optional<std::size_t> index = controller_->FindParameter(name);
  const char* kind = type == ParameterType::Bool ? "bool" : "trigger";
  if (!index) {
    return Result<std::size_t>::Error(controller_->source + ": no " + kind + " parameter named \"" +
                                      std::string(name) + "\"");
  }
  if (controller_->parameters[*index].type != type) {
    return Result<std::size_t>::Error(controller_->source + ": parameter \"" + std::string(name) + "\" is not a " +
                                      kind);
  }
  return *index;
}

Status AnimatorPlayback::SetBool(std::string_view name, bool value) {
  const Result<std::size_t> index = Parameter(name, ParameterType::Bool);
  if (!index) return index.status();
  values_[*index] = value;
  return Status::Ok();
}

Result<bool> AnimatorPlayback::GetBool(std::string_view name) const {
  const Result<std::size_t> index = Parameter(name, ParameterType::Bool);
  if (!index) return index.status();
  return static_cast<bool>(values_[*index]);
}

Status AnimatorPlayback::SetTrigger(std::string_view name) {
  const Result<std::size_t> index = Parameter(name, ParameterType::Trigger);
  if (!index) return index.status();
  values_[*index] = true;
  return Status::Ok();
}

Status AnimatorPlayback::ResetTrigger(std::string_view name) {
  const Result<std::size_t> index = Parameter(name, ParameterType::Trigger);
  if (!index) return index.status();
  values_[*index] = false;
  return Status::Ok();
}

Result<bool> AnimatorPlayback::IsTriggerSet(std::string_view name) const {
  const Result<std::size_t> index = Parameter(name, ParameterType::Trigger);
  if (!index) return index.status();
  return static_cast<bool>(values_[*index]);
}

Status AnimatorPlayback::Play(std::string_view stateName) {
  const std::optional<std::size_t> state = controller_->FindState(stateName);
  if (!state) {
    return Status::Error(controller_->source + ": Play names no state \"" + std::string(stateName) + "\"");
  }
  // Naming the current state restarts it, and set triggers are kept. Events at time 0 come out of
  // the next Advance, unless a transition fires there first.
  Enter(*state);
  return Status::Ok();
}

const std::string& AnimatorPlayback::currentStateName() const { return controller_->states[state_].name; }

double AnimatorPlayback::normalizedTime() const { return time_ / controller_->states[state_].length; }

bool AnimatorPlayback::Holds(const ControllerTransition& transition) const {
  // An any-state transition, one with no from, is refused while its target is current, or it could
  // restart that state advance after advance. A transition whose from equals its target may
  // re-enter.
  if (transition.from ? *transition.from != state_ : transition.to == state_) return false;
  // Exit time counts passes: 2.5 waits until half-way through a loop's third pass. A one-shot
  // stops at 1, so a larger exit time never holds there.
  if (transition.exitTime && normalizedTime() < *transition.exitTime) return false;
  return std::all_of(transition.conditions.begin(), transition.conditions.end(),
                     [this](const TransitionCondition& c) { return values_[c.parameter] == c.value; });
}

void AnimatorPlayback::Enter(std::size_t state) {
  state_ = state;
  time_ = 0.0;
  pose_ = EvaluatePose(controller_->states[state_].pose, 0.0);
}

// Events at times in [from, to) of the unwrapped state time; a one-shot state's events
// at its very end fire when the end is reached.
void AnimatorPlayback::CollectEvents(double from, double to, std::vector<AnimationEvent>& out) const {
  const ControllerState& state = controller_->states[state_];
  if (state.events.empty()) return;
  const double length = state.length;
  if (!state.loop) {
    // Advance stops a one-shot at its length, where the open end of the range would drop an event
    // at that time. With length 2, the step from 1.9 to 2 returns an event at 2; the next, from 2
    // to 2, returns none.
    const bool reachesEnd = from < length && to >= length;
    for (const AnimationEvent& event : state.events) {
      if (event.time >= from && (event.time < to || (reachesEnd && event.time <= to))) out.push_back(event);
    }
    return;
  }
  // With length 1 and an event at 0.25, a step from 0.9 to 2.3 visits passes 0, 1 and 2 and
  // returns the event for 1.25 and 2.25.
  for (double pass = std::floor(from / length); pass * length < to; pass += 1.0) {
    for (const AnimationEvent& event : state.events) {
      const double at = pass * length + event.time;
      if (at >= from && at < to) out.push_back(event);
    }
  }
}

AnimatorStep AnimatorPlayback::Advance(float dt) {
  assert(dt >= 0.0f);
  AnimatorStep step;
  if (dt <= 0.0f) {
    step.pose = pose_;
    return step;
  }
  for (const ControllerTransition& transition : controller_->transitions) {
    if (!Holds(transition)) continue;
    for (const TransitionCondition& condition : transition.conditions) {
      if (controller_->parameters[condition.parameter].type == ParameterType::Trigger) values_[condition.parameter] = false;
    }
    Enter(transition.to);
    // At most one transition fires per advance, and the whole dt then counts in the new state.
    break;
  }
  const ControllerState& state = controller_->states[state_];
  const double from = time_;
  double to = time_ + dt;
  if (!state.loop) to = std::min(to, static_cast<double>(state.length));
  CollectEvents(from, to, step.events);
  time_ = to;
  pose_ = EvaluatePose(state.pose, time_);
  step.pose = pose_;
  return step;
}

}  // namespace nf
