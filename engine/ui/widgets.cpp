// The small rules of the UI elements: canvas modes and scaling, fill clamping, clicks,
// slider and scroll bar values.
#include <cmath>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/slider.h"

namespace nf {

// Blends the two ratios as logarithms, so doubling one axis and halving the other cancel out at a
// match of 0.5. For a 1920 by 1080 reference on a 3840 by 1080 screen, match 0 gives 2, match 1
// gives 1 and 0.5 gives about 1.41.
float Canvas::ScaleFactor(Vector2 screenSize) const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0) return 1;
  float byWidth = std::log2(screenSize.x / referenceResolution.x);
  float byHeight = std::log2(screenSize.y / referenceResolution.y);
  float match = glm::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(byWidth + (byHeight - byWidth) * match);
}

Status FieldCodec<CanvasRenderMode>::Read(CanvasRenderMode& value, const Json& j, LoadContext&) {
  if (j == "ScreenSpaceOverlay") {
    value = CanvasRenderMode::ScreenSpaceOverlay;
  } else if (j == "WorldSpace") {
    value = CanvasRenderMode::WorldSpace;
  } else {
    return Status::Error("expected \"ScreenSpaceOverlay\" or \"WorldSpace\", got " + j.dump());
  }
  return Status::Ok();
}

void Image::SetFillAmount(float amount) {
  // NaN is tested first because clamping lets it through.
  fillAmount_ = std::isnan(amount) ? 0.0f : glm::clamp(amount, 0.0f, 1.0f);
}

// Does not check interactable; callers do. A failing binding is logged and the rest still run.
void Button::Click() {
  for (const MethodBinding& binding : onClick) {
    if (Status called = binding.Call(); !called) log().Error("Button " + gameObject().path() + ": " + called.message());
  }
  // A listener may add listeners: call the ones present now.
  std::vector<std::function<void()>> now = listeners;
  for (auto& listener : now) listener();
}

// Accepts a range given backwards: with minValue 10 and maxValue 0, 12 becomes 10.
float Slider::Clamped(float value) const {
  float low = std::min(minValue, maxValue);
  float high = std::max(minValue, maxValue);
  float clamped = std::isnan(value) ? low : glm::clamp(value, low, high);
  return wholeNumbers ? std::round(clamped) : clamped;
}

void Slider::SetValueWithoutNotify(float value) {
  value_ = Clamped(value);
  ShowFill();
}

void Slider::ShowFill() const {
  if (fillImage) fillImage->SetFillAmount(normalizedValue());
}

void Slider::SetValue(float value) {
  float next = Clamped(value);
  // Compared after clamping and rounding, so with wholeNumbers a drag from 2.3 to 2.4 calls
  // nothing. The value is stored before the bindings run, so one that sets the same value again
  // returns here.
  if (next == value_) return;
  value_ = next;
  ShowFill();
  for (const MethodBinding& binding : onValueChanged) {
    if (Status called = binding.Call(value_); !called) log().Error("Slider " + gameObject().path() + ": " + called.message());
  }
}

float Slider::normalizedValue() const {
  // A reversed range still fills from minValue: 2.5 between 10 and 0 gives 0.75.
  return maxValue == minValue ? 0.0f : (value_ - minValue) / (maxValue - minValue);
}

void Scrollbar::SetValue(float value) {
  float next = std::isnan(value) ? 0.0f : glm::clamp(value, 0.0f, 1.0f);
  if (next == value_) return;
  value_ = next;
  for (const MethodBinding& binding : onValueChanged) {
    if (Status called = binding.Call(value_); !called) log().Error("Scrollbar " + gameObject().path() + ": " + called.message());
  }
}

}  // namespace nf
