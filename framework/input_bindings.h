// InputBindings: which key or mouse button does each of the character's actions — walk
// four ways, fire, aim, reload, pause — kept in the stored profile as one JSON object of
// action names to key names under kKey. Keys go by SDL's names ("W", "Space", "Left
// Shift", "Up"), mouse buttons as "Mouse Left", "Mouse Right", "Mouse Middle".
// ThirdPersonInput, the mission's pause key and the bot read them through StoredBindings;
// the settings screen rebinds, warns of conflicts and resets.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/status.h"

namespace nf {

class Input;
class Log;
class PlayerPrefs;

enum class InputAction { MoveForward, MoveBack, MoveLeft, MoveRight, Fire, Aim, Reload, Pause };
inline constexpr int kInputActionCount = 8;

class InputBindings {
 public:
  // string: {"MoveForward": "W", …}; actions it leaves out keep their default key.
  static constexpr std::string_view kKey = "FrameworkKeyBindings";

  // W, S, A, D, the left and right mouse buttons, R, Escape.
  InputBindings();

  static std::string_view ActionName(InputAction action);
  // Whether `key` names a key or mouse button the game can bind (case-insensitive).
  static bool IsKnownKey(std::string_view key);
  // Every bindable name, for the settings screen to step through.
  static const std::vector<std::string>& KnownKeys();

  // The stored form; an unknown key or action, or text that is not such an object, is
  // refused with a message naming it.
  static Result<InputBindings> Parse(std::string_view text);
  std::string ToText() const;

  const std::string& KeyFor(InputAction action) const { return keys_[static_cast<int>(action)]; }
  // An unknown key is refused (false) and the binding kept.
  bool Bind(InputAction action, std::string_view key);
  // Pairs of actions bound to the same key, each pair once, in action order.
  std::vector<std::pair<InputAction, InputAction>> Conflicts() const;

  // The action's key or button, as Input reads it this frame.
  bool Held(const Input& input, InputAction action) const;
  bool Pressed(const Input& input, InputAction action) const;

  friend bool operator==(const InputBindings&, const InputBindings&) = default;

 private:
  std::array<std::string, kInputActionCount> keys_;
};

// The stored bindings, parsed again only when the stored text changes. Refused text is
// logged once (one information line naming the file's key and what is wrong) and the
// defaults apply.
class StoredBindings {
 public:
  const InputBindings& Current(const PlayerPrefs& prefs, Log& log);

 private:
  std::string text_;
  bool read_ = false;
  InputBindings bindings_;
};

}  // namespace nf
