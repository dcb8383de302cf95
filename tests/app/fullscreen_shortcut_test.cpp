// The fullscreen shortcut through a stream of window events: F11 alone, Enter only with
// an Alt key held, never on auto-repeat, and an Alt let go in another window is let go.
#include <gtest/gtest.h>

#include "app/fullscreen_shortcut.h"

namespace nf {
namespace {

PlatformEvent Key(const char* name, bool down, bool repeat = false) {
  PlatformEvent event;
  event.type = down ? PlatformEventType::KeyDown : PlatformEventType::KeyUp;
  event.key = name;
  event.repeat = repeat;
  return event;
}

PlatformEvent Focus(PlatformEventType type) {
  PlatformEvent event;
  event.type = type;
  return event;
}

struct ShortcutCase {
  const char* name;
  std::vector<PlatformEvent> events;
  std::vector<bool> pressed;  // the answer for each event
};

TEST(FullscreenShortcut, AnswersForEachEventOfAStream) {
  const std::vector<ShortcutCase> cases = {
      {"F11", {Key("F11", true), Key("F11", false)}, {true, false}},
      {"F11 held repeats", {Key("F11", true), Key("F11", true, true)}, {true, false}},
      {"Enter alone", {Key("Return", true)}, {false}},
      {"Alt+Enter", {Key("Left Alt", true), Key("Return", true), Key("Return", false), Key("Left Alt", false)},
       {false, true, false, false}},
      {"Right Alt+keypad Enter", {Key("Right Alt", true), Key("Keypad Enter", true)}, {false, true}},
      {"Enter after Alt let go", {Key("Left Alt", true), Key("Left Alt", false), Key("Return", true)},
       {false, false, false}},
      {"one Alt of two let go", {Key("Left Alt", true), Key("Right Alt", true), Key("Left Alt", false), Key("Return", true)},
       {false, false, false, true}},
      {"Alt let go in another window",
       {Key("Left Alt", true), Focus(PlatformEventType::FocusLost), Focus(PlatformEventType::FocusGained),
        Key("Return", true)},
       {false, false, false, false}},
      {"Alt+other key", {Key("Left Alt", true), Key("F", true)}, {false, false}},
  };
  for (const ShortcutCase& c : cases) {
    FullscreenShortcut shortcut;
    ASSERT_EQ(c.events.size(), c.pressed.size()) << c.name;
    for (size_t i = 0; i < c.events.size(); ++i) {
      EXPECT_EQ(shortcut.Pressed(c.events[i]), c.pressed[i]) << c.name << ", event " << i;
    }
  }
}

}  // namespace
}  // namespace nf
