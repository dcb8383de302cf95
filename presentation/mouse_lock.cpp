/*
 * Locks and hides the cursor on gaining focus, and does nothing in a world without an Input
 * system.
 */
#include "presentation/mouse_lock.h"

#include "engine/core/world.h"
#include "engine/input/input.h"

namespace nf {

void MouseLock::OnApplicationFocus(bool hasFocus) {
  if (!hasFocus) return;
  if (Input* input = world().GetSystem<Input>()) {
    input->cursorLockState = CursorLockMode::Locked;
    input->cursorVisible = false;
  }
}

}  // namespace nf
