// Button: calls its bindings when clicked — pressed and released on it. A button that
// is not interactable ignores presses and shows its disabled colour.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/method_binding.h"
#include "engine/ui/graphic.h"

namespace nf {

class Button final : public Behaviour {
 public:
  bool interactable = true;
  // Bound in scene data: target component, method, optional argument.
  std::vector<MethodBinding> onClick;
  // Tints of the button's own graphic by state.
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // Listeners added by code, called after the bindings.
  std::vector<std::function<void()>> listeners;

  // What a completed click does: every binding, then every listener.
  void Click();
  bool isPressed() const { return pressed_; }

 private:
  friend class UISystem;
  bool pressed_ = false;
};

}  // namespace nf
