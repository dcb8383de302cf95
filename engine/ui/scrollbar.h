// Scrollbar: a position 0–1 along a track, with a handle of `size` (0–1 of the track);
// dragging moves it and calls its bindings with the new value.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/method_binding.h"

namespace nf {

class Scrollbar final : public Behaviour {
 public:
  bool interactable = true;
  float size = 0.2f;  // 0–1
  std::vector<MethodBinding> onValueChanged;

  float value() const { return value_; }
  void SetValue(float value);  // clamped to 0–1; bindings hear a change

 private:
  friend void RegisterUiTypes(class TypeRegistry&);
  float value_ = 0;
};

}  // namespace nf
