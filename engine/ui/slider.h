// Slider: a value between a minimum and a maximum, set by dragging across the slider
// or by code; every change calls its bindings with the new value.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/method_binding.h"
#include "engine/core/object.h"

namespace nf {

class Image;

class Slider final : public Behaviour {
 public:
  bool interactable = true;
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  // Drawn filled to the value's share of the range; none: the slider draws nothing.
  Ref<Image> fillImage;
  // Called with the new value (a float) whenever it changes.
  std::vector<MethodBinding> onValueChanged;

  float value() const { return value_; }
  // Clamps to the range (and rounds when wholeNumbers); calls the bindings on a change.
  void SetValue(float value);
  // Values written in scene data are kept within range as well.
  void Awake() override { SetValueWithoutNotify(value_); }
  // Sets the value without calling the bindings (restoring a stored setting).
  void SetValueWithoutNotify(float value);
  float normalizedValue() const;

 private:
  friend void RegisterUiTypes(class TypeRegistry&);
  float Clamped(float value) const;
  void ShowFill() const;
  float value_ = 0;
};

}  // namespace nf
