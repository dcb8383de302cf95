// AnimatorControllerRef: a controller as scene data and code name it — by its asset
// path under assets/ ("animations/wolf.json") — shared by every animator of the world
// that names it. The field codec loads it while the scene loads, so a bad controller
// file (or one whose events name a method no component type has) fails the load with
// the file named.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/animation/animator_controller.h"
#include "engine/core/field_codec.h"

namespace nf {

struct AnimatorControllerRef {
  std::string path;                                   // asset path under assets/; empty: none
  std::shared_ptr<const AnimatorController> controller;  // the loaded controller; null when none

  explicit operator bool() const { return controller != nullptr; }
};

// Accepts a relative path of forward-slash parts with no "." or ".." part, so data
// cannot reach outside the asset folder; the error says what was expected.
Status CheckControllerPath(std::string_view path);

// Scene data: "animations/wolf.json", or null / "" for none.
template <>
struct FieldCodec<AnimatorControllerRef> {
  static Status Read(AnimatorControllerRef& value, const Json& j, LoadContext& context);
  static void Remap(AnimatorControllerRef&, const RemapTable&) {}
};

}  // namespace nf
