// A game controller through SDL's game-controller mapping, as a window run gets it: SDL's
// virtual controller is plugged in, its stick moved and a button pressed, and the window
// hands them over as the plain events the input reads. Skipped where no window opens.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>

#include "engine/input/input.h"
#include "engine/platform/window.h"
#include "tests/support/test_world.h"

namespace nf::testing {
namespace {

TEST(VirtualController, ItsStickAndButtonsArriveAsGamepadEvents) {
  WindowDesc desc;
  desc.width = 320;
  desc.height = 240;
  Result<std::unique_ptr<Window>> window = Window::Create(desc);
  if (!window) GTEST_SKIP() << window.message();
  // SDL drops a controller's events while none of the program's windows has the keyboard
  // focus, and another test's window on the same display may take it at any moment.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  ASSERT_TRUE((*window)->EnableGameControllers());
  const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                               SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(device, 0) << SDL_GetError();
  std::vector<PlatformEvent> events;
  (*window)->PollEvents(events);  // the controller is plugged in and opened
  SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
  ASSERT_NE(joystick, nullptr) << "the window opened the controller";
  ASSERT_EQ(SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32767), 0) << SDL_GetError();
  ASSERT_EQ(SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_X, 1), 0) << SDL_GetError();
  SDL_JoystickUpdate();

  TestWorld test;
  Input& input = test.world().AddSystem(std::make_unique<Input>());
  events.clear();
  for (int i = 0; i < 10 && events.size() < 2; ++i) (*window)->PollEvents(events);
  for (PlatformEvent& event : events) input.Queue(event);
  test.Step();
  EXPECT_NEAR(input.GetGamepadAxis(GamepadAxis::LeftY), -1, 1e-3f) << "pushed up";
  EXPECT_TRUE(input.GetGamepadButtonDown(GamepadButton::X));
  SDL_JoystickDetachVirtual(device);
}

}  // namespace
}  // namespace nf::testing
