// MouseLock: when the application gains focus, the cursor is locked to the window's centre
// and hidden; losing focus changes nothing. The menus release the lock when they start.
#pragma once

#include "engine/core/component.h"

namespace nf {

class MouseLock final : public Behaviour {
 public:
  void OnApplicationFocus(bool hasFocus) override;
};

}  // namespace nf
