// A method bound by scene data: a target component, a method name and an optional
// argument. Buttons, sliders and other UI call their bindings when used; the loader
// checks that the method exists on the target's type and takes the argument given.
//
// Scene data: {"target": "/Canvas/Controller", "component": "GamePlay",
//              "method": "OnClickRestart", "arg": 2}
#pragma once

#include <any>
#include <string>

#include "engine/core/field_codec.h"

namespace nf {

struct MethodInfo;

struct MethodBinding {
  Ref<Component> target;
  std::string method;
  std::any argument;  // empty: the caller supplies one (a slider's value) or none

  // Calls the method with the bound argument, or with `callerArgument` when the
  // binding has none. A removed target does nothing.
  Status Call(const std::any& callerArgument = {}) const;
};

template <>
struct FieldCodec<MethodBinding> {
  static Status Read(MethodBinding& binding, const Json& j, LoadContext& context);
  static void Remap(MethodBinding& binding, const RemapTable& table) { table.Remap(binding.target); }
};

}  // namespace nf
