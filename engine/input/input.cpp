/*
 * Turns queued platform events into the state that the getters report for a frame. ProcessInput
 * first clears what lasts a single frame, then passes the queued events to Apply in the order they
 * arrived. Held keys and buttons, axes and the mouse position carry over until an event changes
 * them. Key names are lowered both when stored and when asked for, so the two sides match.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cctype>

#include "engine/core/world.h"

namespace nf {

std::string Input::Normalised(std::string_view key) {
  std::string lower(key);
  // The unsigned char parameter matters: tolower is undefined for negative values other than EOF,
  // which a plain char can give for bytes beyond ASCII.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}

void Input::ProcessInput(World& world) {
  // What happened last frame is over; fingers lifted then are gone now.
  pressed_.clear();
  released_.clear();
  std::fill(std::begin(buttonPressed_), std::end(buttonPressed_), false);
  std::fill(std::begin(buttonReleased_), std::end(buttonReleased_), false);
  std::fill(std::begin(padPressed_), std::end(padPressed_), false);
  std::fill(std::begin(padReleased_), std::end(padReleased_), false);
  mouseDelta_ = Vector2(0);
  mouseScroll_ = 0;
  // Ended touches must go before the loop below, which would turn them back into Stationary and
  // leave lifted fingers on the screen.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
  for (Touch& touch : touches_) {
    touch.phase = TouchPhase::Stationary;
    touch.deltaPosition = Vector2(0);
  }

  std::vector<PlatformEvent> batch;
  // The swap empties the queue before anything is applied, so an event queued during the loop
  // waits for the next frame and cannot disturb the iteration.
  batch.swap(queued_);
  for (const PlatformEvent& event : batch) Apply(world, event);
}

void Input::Apply(World& world, const PlatformEvent& event) {
  auto finger = [&]() -> Touch* {
    for (Touch& touch : touches_) {
      if (touch.fingerId == event.fingerId) return &touch;
    }
    return nullptr;
  };
  // Finger positions are scaled by the screen size here, while mouse positions are stored as they
  // come.
  Vector2 fingerPixels = event.position * screenSize;
  switch (event.type) {
    case PlatformEventType::Quit:
      world.application().Quit();
      break;
    case PlatformEventType::FocusGained:
      world.SetApplicationFocus(true);
      break;
    case PlatformEventType::FocusLost:
      world.SetApplicationFocus(false);
      break;
    case PlatformEventType::Resized:
      break;
    case PlatformEventType::KeyDown: {
      if (event.repeat) break;
      std::string key = Normalised(event.key);
      // Only a key that was not already held counts as pressed, so a second down without an up
      // between adds nothing.
      if (held_.insert(key).second) pressed_.insert(key);
      break;
    }
    case PlatformEventType::KeyUp: {
      std::string key = Normalised(event.key);
      // A key pressed and released in one batch ends in both pressed_ and released_ but not in
      // held_, so a quick tap is still seen.
      if (held_.erase(key) > 0) released_.insert(key);
      break;
    }
    case PlatformEventType::MouseMotion:
      // Skipping mouse events that come from a touch keeps a finger from also acting as the mouse.
      if (event.fromTouch) break;
      mousePosition_ = event.position;
      mouseDelta_ += event.delta;
      break;
    case PlatformEventType::MouseButtonDown:
      if (event.fromTouch) break;
      mousePosition_ = event.position;
      buttonHeld_[Index(event.button)] = true;
      buttonPressed_[Index(event.button)] = true;
      break;
    case PlatformEventType::MouseButtonUp:
      if (event.fromTouch) break;
      mousePosition_ = event.position;
      buttonHeld_[Index(event.button)] = false;
      buttonReleased_[Index(event.button)] = true;
      break;
    case PlatformEventType::GamepadAxis:
      axes_[static_cast<int>(event.axis)] = event.axisValue;
      break;
    case PlatformEventType::GamepadButtonDown: {
      const int index = static_cast<int>(event.gamepadButton);
      if (!padHeld_[index]) padPressed_[index] = true;
      padHeld_[index] = true;
      break;
    }
    case PlatformEventType::GamepadButtonUp: {
      const int index = static_cast<int>(event.gamepadButton);
      if (padHeld_[index]) padReleased_[index] = true;
      padHeld_[index] = false;
      break;
    }
    case PlatformEventType::MouseWheel:
      mouseScroll_ += event.wheel.y;
      break;
    case PlatformEventType::FingerDown:
      if (!finger()) touches_.push_back({event.fingerId, fingerPixels, Vector2(0), TouchPhase::Began});
      break;
    case PlatformEventType::FingerMove:
      if (Touch* touch = finger()) {
        // Moves within one frame add up: from x 100 to 110 to 125 gives a delta of 25.
        touch->deltaPosition += fingerPixels - touch->position;
        touch->position = fingerPixels;
        // A touch that starts and moves in the same frame stays Began, so game code does not miss
        // its start.
        if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
      }
      break;
    case PlatformEventType::FingerUp:
      if (Touch* touch = finger()) {
        touch->position = fingerPixels;
        touch->phase = TouchPhase::Ended;
      }
      break;
  }
}

bool Input::GetKey(std::string_view key) const { return held_.contains(Normalised(key)); }
bool Input::GetKeyDown(std::string_view key) const { return pressed_.contains(Normalised(key)); }
bool Input::GetKeyUp(std::string_view key) const { return released_.contains(Normalised(key)); }
bool Input::GetMouseButton(MouseButton button) const { return buttonHeld_[Index(button)]; }
bool Input::GetMouseButtonDown(MouseButton button) const { return buttonPressed_[Index(button)]; }
bool Input::GetMouseButtonUp(MouseButton button) const { return buttonReleased_[Index(button)]; }

}  // namespace nf
