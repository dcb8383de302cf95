/*
 * Turns controller JSON into an immutable AnimatorController, or into an error status. The readers
 * for parameters, states and transitions share one Errors object: they record a problem there,
 * fill in a harmless value and return, and ParseAnimatorController skips the later sections and
 * discards the partly built controller. The sections are read in dependency order, because the
 * entry and the transitions refer to states and parameters by name and are stored as indices into
 * those lists. The indices hold because the lists are not reordered or changed afterwards.
 */
#include "engine/animation/animator_controller.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <limits>
#include <sstream>

#include "engine/core/json_fields.h"
#include "engine/core/json_file.h"

namespace nf {
namespace {

using json_fields::Errors;
using json_fields::ObjectReader;
using json_fields::Range;

// The word a transition's "from" uses for "whatever state is current"; no state may take it.
constexpr std::string_view kAnyState = "any";

// "states[2]" plus the element's name when it has one: states[2] ("Attack").
std::string Label(std::string_view list, std::size_t index, const nlohmann::json& element, std::string_view nameKey) {
  std::string label = std::string(list) + "[" + std::to_string(index) + "]";
  // Runs before the element has been validated, so anything that is not an object, or has no
  // string under nameKey, is labelled by its index alone.
  if (element.is_object()) {
    const auto name = element.find(nameKey);
    if (name != element.end() && name->is_string()) label += " (\"" + name->get<std::string>() + "\")";
  }
  return label;
}

std::string StateNames(const std::vector<ControllerState>& states) {
  std::string names;
  for (const ControllerState& state : states) names += (names.empty() ? "" : ", ") + state.name;
  return names;
}

// Returns null both for an absent optional list, which is no error, and for a bad one, which has
// been reported. Callers can treat null as nothing to read.
const nlohmann::json* RequireList(ObjectReader& reader, std::string_view key, bool mayBeEmpty) {
  const nlohmann::json* field = reader.Find(key);
  if (!field) {
    if (!mayBeEmpty) reader.Fail(key, "a list of at least one");
    return nullptr;
  }
  if (!field->is_array() || (!mayBeEmpty && field->empty())) {
    reader.Fail(key, mayBeEmpty ? "a list" : "a list of at least one");
    return nullptr;
  }
  return field;
}

std::vector<ControllerParameter> ReadParameters(ObjectReader& top) {
  std::vector<ControllerParameter> parameters;
  const nlohmann::json* list = RequireList(top, "parameters", true);
  // Stops after the first element with an error, so the messages are not followed by others that
  // merely result from it.
  for (std::size_t i = 0; list && i < list->size() && top.errors().ok(); ++i) {
    const nlohmann::json& element = (*list)[i];
    ObjectReader reader(top.errors(), element, Label("parameters", i, element, "name"));
    ControllerParameter parameter;
    parameter.name = reader.RequiredString("name");
    // The position of the word is cast straight to the enum, so this list must keep the order of
    // ParameterType: "bool" is 0, "trigger" is 1.
    parameter.type = static_cast<ParameterType>(reader.RequiredChoice("type", {"bool", "trigger"}));
    // On a trigger "default" is not read, which leaves it to be rejected as an unknown field.
    if (parameter.type == ParameterType::Bool) parameter.defaultValue = reader.Bool("default", false);
    reader.End();
    const bool duplicate = std::any_of(parameters.begin(), parameters.end(),
                                       [&](const ControllerParameter& p) { return p.name == parameter.name; });
    // Skipped after an earlier error, since the name may then be a leftover value and not one from
    // the file.
    if (duplicate && top.errors().ok()) {
      top.errors().Report(reader.FieldPath("name"), "a second parameter named \"" + parameter.name + "\"");
    }
    parameters.push_back(std::move(parameter));
  }
  return parameters;
}

PoseDefinition ReadPose(ObjectReader& state, float length) {
  PoseDefinition pose;
  const nlohmann::json* field = state.Find("pose");
  if (!field) return pose;
  ObjectReader reader(state.errors(), *field, state.FieldPath("pose"));
  constexpr Range kDegrees{-360, 360, "degrees"};
  constexpr Range kFrequency{0, 50, "Hz"};
  const auto ReadAxis = [&reader](std::size_t fallback) {
    constexpr Vector3 kAxes[] = {axis::kRight, axis::kUp, axis::kForward};
    // The fallback is a position in the same list: 2 means z, which sway uses, and 0 means x,
    // which lean and fallOver use.
    return kAxes[reader.Choice("axis", {"x", "y", "z"}, fallback)];
  };
  // Must stay in the order of the words in the next statement. PoseKind::None has no word; a state
  // gets no pose by leaving the field out.
  constexpr PoseKind kKinds[] = {PoseKind::Bob, PoseKind::Sway, PoseKind::Lean, PoseKind::FallOver};
  pose.kind = kKinds[reader.RequiredChoice("kind", {"bob", "sway", "lean", "fallOver"})];
  switch (pose.kind) {
    case PoseKind::None:
      break;
    case PoseKind::Bob:
      pose.height = static_cast<float>(reader.RequiredNumber("height", {-10, 10, "metres"}));
      pose.frequency = static_cast<float>(reader.RequiredNumber("frequency", kFrequency));
      break;
    case PoseKind::Sway:
      pose.axis = ReadAxis(2);
      pose.degrees = static_cast<float>(reader.RequiredNumber("degrees", kDegrees));
      pose.frequency = static_cast<float>(reader.RequiredNumber("frequency", kFrequency));
      break;
    case PoseKind::Lean:
    case PoseKind::FallOver:
      pose.axis = ReadAxis(0);
      pose.degrees = static_cast<float>(
          pose.kind == PoseKind::Lean ? reader.RequiredNumber("degrees", kDegrees) : reader.Number("degrees", 90, kDegrees));
      // Without a "duration" the motion takes one pass of the state: with length 2 it lasts 2
      // seconds.
      pose.duration = static_cast<float>(reader.Number("duration", length, {0.01, 3600, "seconds"}));
      break;
  }
  reader.End();
  return pose;
}

AnimationEvent ReadEvent(Errors& errors, const nlohmann::json& element, const std::string& path, float length,
                         const MethodExists& methodExists) {
  ObjectReader reader(errors, element, path);
  AnimationEvent event;
  event.time = static_cast<float>(reader.RequiredNumber("time", {0, length, "seconds (within the state's length)"}));
  event.method = reader.RequiredString("method");
  // Counts the argument fields present, well formed or not, so that giving two is reported even
  // though the later one would simply overwrite the first.
  int arguments = 0;
  if (const nlohmann::json* value = reader.Find("int")) {
    ++arguments;
    // The range is checked at 64 bits before narrowing: 3000000000 is an integer in JSON but
    // exceeds the largest 32-bit int, so it is rejected, not wrapped. A value written 2.0 is not
    // an integer here and is rejected too.
    if (value->is_number_integer() && value->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
        value->get<std::int64_t>() <= std::numeric_limits<int>::max()) {
      event.argument = value->get<int>();
    } else {
      reader.Fail("int", "a whole number");
    }
  }
  if (const nlohmann::json* value = reader.Find("float")) {
    ++arguments;
    // Whole numbers are accepted as well, so "float": 1 is stored as 1.0f.
    if (value->is_number()) {
      event.argument = value->get<float>();
    } else {
      reader.Fail("float", "a number");
    }
  }
  if (const nlohmann::json* value = reader.Find("string")) {
    ++arguments;
    if (value->is_string()) {
      event.argument = value->get<std::string>();
    } else {
      reader.Fail("string", "a string");
    }
  }
  if (arguments > 1) errors.Report(path, "expected at most one argument (\"int\", \"float\" or \"string\")");
  reader.End();
  // Asked only when the event read without errors, so a missing method name is not also reported
  // as an unknown method.
  if (errors.ok() && !methodExists(event.method)) {
    errors.Report(path, "no component type has a method \"" + event.method + "\"");
  }
  return event;
}

std::vector<ControllerState> ReadStates(ObjectReader& top, const MethodExists& methodExists) {
  std::vector<ControllerState> states;
  const nlohmann::json* list = RequireList(top, "states", false);
  for (std::size_t i = 0; list && i < list->size() && top.errors().ok(); ++i) {
    const nlohmann::json& element = (*list)[i];
    const std::string path = Label("states", i, element, "name");
    ObjectReader reader(top.errors(), element, path);
    ControllerState state;
    state.name = reader.RequiredString("name");
    // Has to be read before the pose and the events: it is the default duration of a lean or fall
    // and the upper limit of each event's time. With length 1, an event at 1.2 is an error.
    state.length = static_cast<float>(reader.RequiredNumber("length", {0.01, 3600, "seconds"}));
    state.loop = reader.Bool("loop", false);
    state.pose = ReadPose(reader, state.length);
    if (const nlohmann::json* events = RequireList(reader, "events", true)) {
      for (std::size_t e = 0; e < events->size() && top.errors().ok(); ++e) {
        const std::string eventPath = path + "." + Label("events", e, (*events)[e], "method");
        state.events.push_back(ReadEvent(top.errors(), (*events)[e], eventPath, state.length, methodExists));
      }
    }
    // Events at 0.5, 0.2 and 0.5 end up as 0.2, then the two at 0.5 in file order. Sorting comes
    // after reading, so the indices in error messages are still those of the file.
    std::stable_sort(state.events.begin(), state.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    reader.End();
    // A state that failed to read is dropped here, before its name is compared with the others.
    if (!top.errors().ok()) break;
    if (state.name == kAnyState) {
      top.errors().Report(path, "a state may not be named \"any\" (transitions use it for any state)");
    } else if (std::any_of(states.begin(), states.end(), [&](const ControllerState& s) { return s.name == state.name; })) {
      top.errors().Report(path, "a second state named \"" + state.name + "\"");
    }
    states.push_back(std::move(state));
  }
  return states;
}

// The index of the state named by `key`, reported against the reader when there is none.
std::optional<std::size_t> ReadStateName(ObjectReader& reader, std::string_view key,
                                         const AnimatorController& controller) {
  const std::string name = reader.RequiredString(key);
  // A missing name or one that is not a string has been reported already; looking it up would only
  // add a misleading second message.
  if (!reader.ok()) return std::nullopt;
  const std::optional<std::size_t> state = controller.FindState(name);
  if (!state) {
    reader.errors().Report(reader.FieldPath(key),
                           "no state named \"" + name + "\" (the states are: " + StateNames(controller.states) + ")");
  }
  return state;
}

TransitionCondition ReadCondition(ObjectReader& transition, const nlohmann::json& element, const std::string& path,
                                  const AnimatorController& controller) {
  ObjectReader reader(transition.errors(), element, path);
  TransitionCondition condition;
  const std::string name = reader.RequiredString("parameter");
  const std::optional<std::size_t> parameter = controller.FindParameter(name);
  if (reader.ok() && !parameter) {
    reader.errors().Report(reader.FieldPath("parameter"), "no parameter named \"" + name + "\"");
  }
  // Whether "is" is allowed depends on the parameter's type, so it is examined only once the
  // parameter has been found.
  if (parameter) {
    condition.parameter = *parameter;
    if (controller.parameters[*parameter].type == ParameterType::Bool) {
      condition.value = reader.Bool("is", true);
    } else if (reader.Find("is")) {
      reader.Fail("is", "no \"is\" on a trigger (a trigger condition holds while the trigger is set)");
    }
  }
  reader.End();
  return condition;
}

// Needs the controller's states and parameters to be complete, as names are resolved to indices
// here. The result is not in plain file order: Walk to Idle, any to Die, Idle to Walk comes back
// as any to Die, Walk to Idle, Idle to Walk.
std::vector<ControllerTransition> ReadTransitions(ObjectReader& top, const AnimatorController& controller) {
  std::vector<ControllerTransition> transitions;
  const nlohmann::json* list = RequireList(top, "transitions", true);
  for (std::size_t i = 0; list && i < list->size() && top.errors().ok(); ++i) {
    const nlohmann::json& element = (*list)[i];
    std::string path = "transitions[" + std::to_string(i) + "]";
    // The is_object test must come first, because value() throws on JSON that is not an object.
    // Wrongly typed names just leave the label without its arrow part; the reads below report
    // them.
    if (element.is_object() && element.value("from", nlohmann::json()).is_string() &&
        element.value("to", nlohmann::json()).is_string()) {
      path += " (" + element["from"].get<std::string>() + " -> " + element["to"].get<std::string>() + ")";
    }
    ObjectReader reader(top.errors(), element, path);
    ControllerTransition transition;
    const nlohmann::json* from = reader.Find("from");
    // For "any", from stays empty. Everything else, a missing field included, goes through
    // ReadStateName. A failed lookup leaves from empty too, but the recorded error keeps such a
    // transition from being used.
    if (!(from && from->is_string() && from->get<std::string>() == kAnyState)) {
      transition.from = ReadStateName(reader, "from", controller);
    }
    // The 0 only fills the field after a failed lookup; the error already recorded discards the
    // whole controller.
    transition.to = ReadStateName(reader, "to", controller).value_or(0);
    if (const nlohmann::json* conditions = RequireList(reader, "conditions", true)) {
      for (std::size_t c = 0; c < conditions->size(); ++c) {
        const std::string conditionPath = path + ".conditions[" + std::to_string(c) + "]";
        transition.conditions.push_back(ReadCondition(reader, (*conditions)[c], conditionPath, controller));
      }
    }
    if (reader.Find("exitTime")) {
      transition.exitTime = static_cast<float>(reader.RequiredNumber("exitTime", {0, 1000, "passes of the state"}));
    }
    reader.End();
    // From Idle with only an exitTime of 1 is accepted, since it waits for one pass. From any
    // state the same is refused, as an exitTime does not stand in for conditions there.
    if (top.errors().ok() && transition.conditions.empty() && (!transition.exitTime || !transition.from)) {
      top.errors().Report(path, transition.from
                                    ? "expected conditions or an exitTime (otherwise it would fire at once, every time)"
                                    : "expected conditions (a transition from any state with none would fire every frame)");
    }
    transitions.push_back(std::move(transition));
  }
  // Any-state transitions are tried before the current state's own.
  std::stable_partition(transitions.begin(), transitions.end(),
                        [](const ControllerTransition& t) { return !t.from.has_value(); });
  return transitions;
}

}  // namespace

// Names are unique once loading has succeeded, so the first match is the only one. The index is
// what transitions and entryState store.
std::optional<std::size_t> AnimatorController::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == name) return i;
  }
  return std::nullopt;
}

std::optional<std::size_t> AnimatorController::FindParameter(std::string_view name) const {
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].name == name) return i;
  }
  return std::nullopt;
}

Result<std::shared_ptr<const AnimatorController>> ParseAnimatorController(const nlohmann::json& document,
                                                                          std::string_view sourceName,
                                                                          const MethodExists& methodExists) {
  // An empty function would throw at the first event that needs its method checked.
  assert(methodExists);
  Errors errors{std::string(sourceName)};
  ObjectReader reader(errors, document, "");
  auto controller = std::make_shared<AnimatorController>();
  controller->source = std::string(sourceName);
  controller->parameters = ReadParameters(reader);
  if (errors.ok()) controller->states = ReadStates(reader, methodExists);
  // Without an "entry", entryState keeps its default 0, the first state, which exists because
  // ReadStates demands at least one.
  if (errors.ok() && reader.Find("entry")) controller->entryState = ReadStateName(reader, "entry", *controller).value_or(0);
  if (errors.ok()) controller->transitions = ReadTransitions(reader, *controller);
  // Comes last, when all the known top-level fields have been asked for, so that what remains can
  // be reported as unknown.
  if (errors.ok()) reader.End();
  if (!errors.ok()) return errors.status();
  // Converted to a pointer to const, so that those who share the controller cannot change it
  // through it.
  return std::shared_ptr<const AnimatorController>(std::move(controller));
}

Result<std::shared_ptr<const AnimatorController>> LoadAnimatorController(const std::filesystem::path& path,
                                                                         const MethodExists& methodExists) {
  Result<nlohmann::json> document = ReadJsonFile(path);
  if (!document) return document.status();
  return ParseAnimatorController(*document, path.string(), methodExists);
}

}  // namespace nf
