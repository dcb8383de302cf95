/*
 * Turns a binding object from scene data into a method call that has been checked at load. Read
 * validates the keys, the method and the argument against the named component type, then leaves
 * the target path to be resolved later. Call looks the method up again by name, on the target's
 * actual type. Both pass the argument through AdaptArgument, so load and call convert it alike.
 */
#include "engine/core/method_binding.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace nf {
namespace {

Result<std::any> ReadArgument(const Json& j) {
  if (j.is_boolean()) return std::any(j.get<bool>());
  // Must precede is_number, which also accepts integers: 2 becomes an int, 2.0 a float.
  if (j.is_number_integer()) return std::any(j.get<int>());
  if (j.is_number()) return std::any(j.get<float>());
  if (j.is_string()) return std::any(j.get<std::string>());
  return Result<std::any>::Error("\"arg\" must be a boolean, a number or a string, got " + JsonKind(j));
}

}  // namespace

Status MethodBinding::Call(const std::any& callerArgument) const {
  Component* component = target.get();
  if (!component) return Status::Ok();
  const TypeInfo* type = component->world().types().TypeOf(*component);
  const MethodInfo* info = type ? type->FindMethod(method) : nullptr;
  if (!info) return Status::Error("no method " + method + " on " + component->gameObject().path());
  // The bound argument wins, so a slider's value is ignored when the data gives "arg".
  const std::any& given = argument.has_value() ? argument : callerArgument;
  return info->call(*component, AdaptArgument(*info, given));
}

Status FieldCodec<MethodBinding>::Read(MethodBinding& binding, const Json& j, LoadContext& context) {
  if (!j.is_object()) return Status::Error("expected a binding object, got " + JsonKind(j));
  for (const auto& [key, value] : j.items()) {
    if (key != "target" && key != "component" && key != "method" && key != "arg") {
      return Status::Error("unknown binding key \"" + key + "\" (expected target, component, method, arg)");
    }
  }
  if (!j.contains("target") || !j["target"].is_string()) return Status::Error("binding needs \"target\": a path");
  if (!j.contains("component") || !j["component"].is_string()) return Status::Error("binding needs \"component\": a type name");
  if (!j.contains("method") || !j["method"].is_string()) return Status::Error("binding needs \"method\": a name");
  binding.method = j["method"].get<std::string>();
  // An empty argument means the caller supplies it, so a value from an earlier read must not
  // linger.
  binding.argument.reset();
  if (j.contains("arg")) {
    Result<std::any> argument = ReadArgument(j["arg"]);
    if (!argument) return argument.status();
    binding.argument = *argument;
  }

  std::string typeName = j["component"].get<std::string>();
  const TypeInfo* type = context.types().Find(typeName);
  if (!type) return Status::Error("binding names unknown component type \"" + typeName + "\"");
  const MethodInfo* info = type->FindMethod(binding.method);
  if (!info) return Status::Error(typeName + " has no method \"" + binding.method + "\" to bind");
  // Without "arg" nothing is checked here, even if the method takes an argument: it is known only
  // at the call.
  if (binding.argument.has_value()) {
    std::any adapted = AdaptArgument(*info, binding.argument);
    // Methods without an argument are left to the next test, which has its own message.
    if (info->argument != typeid(void) && adapted.type() != info->argument) {
      return Status::Error(typeName + "." + binding.method + " takes another type of argument than \"arg\"");
    }
    if (info->argument == typeid(void)) {
      return Status::Error(typeName + "." + binding.method + " takes no argument, but the binding gives one");
    }
    binding.argument = adapted;
  }

  // The deferred step writes through this pointer, so the binding must stay at the same address
  // until the reference is resolved.
  MethodBinding* field = &binding;
  context.DeferReference(j["target"].get<std::string>(), [field, type, typeName](GameObject& target) {
    for (const auto& component : target.components()) {
      const TypeInfo* actual = target.world().types().TypeOf(*component);
      // A derived type matches as well; with several matches, the first in component order is
      // bound.
      if (actual && actual->IsA(*type)) {
        field->target = component.get();
        return Status::Ok();
      }
    }
    return Status::Error("binding target " + target.path() + " has no " + typeName + " component");
  });
  return Status::Ok();
}

}  // namespace nf
