// AnimatorController: an animation controller asset (assets/animations/*.json) — bool and
// trigger parameters, states with events and poses, transitions. Loaded and validated
// whole by scene loading and the validator, then shared read-only by AnimatorPlaybacks.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/animation/procedural_pose.h"
#include "engine/core/status.h"

namespace nf {

enum class ParameterType { Bool, Trigger };

struct ControllerParameter {
  std::string name;                          // unique among the controller's parameters
  ParameterType type = ParameterType::Bool;  // a bool holds a value; a trigger is set until used
  bool defaultValue = false;  // bools only: the value a new playback starts with
};

// The optional argument an event passes to its method.
using EventArgument = std::variant<std::monostate, int, float, std::string>;

// A method called by name on the animated object when its state's time passes `time`.
struct AnimationEvent {
  float time = 0.0f;       // seconds into the state, 0 – the state's length
  std::string method;      // a method some component type registered
  EventArgument argument;  // monostate: the method takes none
};

struct ControllerState {
  std::string name;     // unique, and never "any"
  float length = 1.0f;  // seconds of one pass, 0.01–3600
  bool loop = false;    // false: time stops at the end until a transition leaves
  PoseDefinition pose;  // the motion it drives on the object (PoseKind::None: none)
  std::vector<AnimationEvent> events;  // ascending by time (file order among equal times)
};

// Holds when the parameter is set (trigger) or equals `value` (bool).
struct TransitionCondition {
  std::size_t parameter = 0;  // index into AnimatorController::parameters
  bool value = true;          // bools: the value required; triggers: always true
};

struct ControllerTransition {
  std::optional<std::size_t> from;  // state index; empty = from any state (but never to itself)
  std::size_t to = 0;               // state index
  std::vector<TransitionCondition> conditions;  // all must hold; triggers used are consumed
  // Also required, when set: the state's normalised time (passes, not wrapped by
  // loops) has reached this.
  std::optional<float> exitTime;
};

struct AnimatorController {
  std::string source;                            // the file it came from, for messages
  std::vector<ControllerParameter> parameters;   // looked up by name
  std::vector<ControllerState> states;           // at least one
  std::vector<ControllerTransition> transitions;  // any-state ones are tried first, then in file order
  std::size_t entryState = 0;                    // where a new playback starts

  std::optional<std::size_t> FindState(std::string_view name) const;
  std::optional<std::size_t> FindParameter(std::string_view name) const;
};

// Answers whether some component type has a method of this name (the type registry's
// question); loading rejects events naming a method nobody has.
using MethodExists = std::function<bool(std::string_view method)>;

Result<std::shared_ptr<const AnimatorController>> LoadAnimatorController(const std::filesystem::path& path,
                                                                         const MethodExists& methodExists);

// `sourceName` heads every error message (normally the file's path).
Result<std::shared_ptr<const AnimatorController>> ParseAnimatorController(const nlohmann::json& document,
                                                                          std::string_view sourceName,
                                                                          const MethodExists& methodExists);

}  // namespace nf

// The file format (unknown fields are errors):
//
//   {"parameters": [{"name": "Walking", "type": "bool", "default": false},
//                   {"name": "Die", "type": "trigger"}],
//    "entry": "Idle",                                          default: the first state
//    "states": [
//      {"name": "Walk", "length": 1, "loop": true,
//       "pose": {"kind": "bob", "height": 0.05, "frequency": 2},
//              | {"kind": "sway", "axis": "z", "degrees": 4, "frequency": 1}
//              | {"kind": "lean", "axis": "x", "degrees": 15, "duration": 0.3}
//              | {"kind": "fallOver", "axis": "x", "degrees": 90, "duration": 1},
//       "events": [{"time": 0.25, "method": "Footstep", "int": 0}]}],    or "float", "string"
//    "transitions": [
//      {"from": "Idle" | "any", "to": "Walk",
//       "conditions": [{"parameter": "Walking", "is": true}, {"parameter": "Die"}],
//       "exitTime": 1}]}
//
// Lean and fall durations default to the state's length; a fall's angle defaults to 90.
// Errors name the file and the place: states[1] ("Walk").events[0] ("Footstep").
