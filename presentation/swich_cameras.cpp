/*
 * Shows one of three cameras at a time, with on-screen buttons to change the choice; an unset
 * camera is skipped.
 */
#include "presentation/swich_cameras.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/gui.h"

namespace nf {

namespace {

constexpr float kButtonWidth = 100;  // pixels
constexpr float kButtonHeight = 25;  // pixels
constexpr float kButtonRise = 40;    // pixels from the screen's bottom to the buttons' top edge

void SetShown(const Ref<GameObject>& camera, bool shown) {
  if (camera) camera->SetActive(shown);
}

}  // namespace

void SwichCameras::Start() { Show(CameraMed); }

// Compares addresses, not the objects referred to, so `shown` must be one of the three members
// itself; a copy would hide all three.
void SwichCameras::Show(const Ref<GameObject>& shown) {
  for (const Ref<GameObject>* camera : {&CameraHigh, &CameraMed, &CameraLow}) SetShown(*camera, camera == &shown);
}

void SwichCameras::OnGUI() {
  const Input* input = world().GetSystem<Input>();
  // On a screen 720 pixels high the buttons start at 680 and end at 705.
  const float top = (input ? input->screenSize.y : 0) - kButtonRise;
  if (GUI::Button({240, top, kButtonWidth, kButtonHeight}, "PC High")) Show(CameraHigh);
  if (GUI::Button({125, top, kButtonWidth, kButtonHeight}, "PC Low")) Show(CameraMed);
  if (GUI::Button({10, top, kButtonWidth, kButtonHeight}, "Mobile Low")) Show(CameraLow);
}

}  // namespace nf
