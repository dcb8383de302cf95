/*
 * Turns the stored key-binding text into one key name per action and back, and asks Input about
 * the key an action is bound to. Names from the text or from a rebind are checked against the
 * known list and kept in that list's spelling, so either route yields the same string. The tables
 * and the key array are indexed by the number of the InputAction. StoredBindings sits on top and
 * keeps the last text with its result, so callers can ask every frame without parsing again.
 */
#include "framework/input_bindings.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/prefs/player_prefs.h"

namespace nf {
namespace {

// The order must follow InputAction, whose value is the index here and in kDefaultKeys: Reload is
// 6 and finds "Reload" and "R". The names are also the keys of the stored JSON, so renaming one
// makes Parse refuse text saved under the old name.
constexpr std::array<std::string_view, kInputActionCount> kActionNames = {
    "MoveForward", "MoveBack", "MoveLeft", "MoveRight", "Fire", "Aim", "Reload", "Pause"};
constexpr std::array<std::string_view, kInputActionCount> kDefaultKeys = {
    "W", "S", "A", "D", "Mouse Left", "Mouse Right", "R", "Escape"};

std::string Lower(std::string_view text) {
  std::string lower(text);
  // The unsigned char matters: std::tolower is undefined for negative values, which a plain char
  // can hold for bytes outside ASCII.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}

// The mouse button a name stands for; false for a keyboard key.
bool MouseButtonOf(std::string_view key, MouseButton& button) {
  // Writes `button` only on a match, so callers must check the result before reading it.
  const std::string lower = Lower(key);
  if (lower == "mouse left") button = MouseButton::Left;
  else if (lower == "mouse right") button = MouseButton::Right;
  else if (lower == "mouse middle") button = MouseButton::Middle;
  else return false;
  return true;
}

std::vector<std::string> MakeKnownKeys() {
  std::vector<std::string> keys;
  for (char c = 'A'; c <= 'Z'; ++c) keys.emplace_back(1, c);
  for (char c = '0'; c <= '9'; ++c) keys.emplace_back(1, c);
  for (const char* name : {"Space", "Return", "Escape", "Tab", "Backspace", "Left Shift", "Right Shift", "Left Ctrl",
                           "Right Ctrl", "Left Alt", "Right Alt", "CapsLock", "Up", "Down", "Left", "Right"}) {
    keys.emplace_back(name);
  }
  for (int f = 1; f <= 12; ++f) {
    std::string name = std::to_string(f);
    name.insert(name.begin(), 'F');  // GCC 12 takes "F" + the number for an overlapping copy
    keys.push_back(std::move(name));
  }
  for (const char* name : {"Mouse Left", "Mouse Right", "Mouse Middle"}) keys.emplace_back(name);
  return keys;
}

// The spelling of the known list for a name given in any case.
std::string Canonical(std::string_view key) {
  const std::string lower = Lower(key);
  // Gives "left shift" back as "Left Shift". A name not on the list comes back unchanged, so
  // callers check IsKnownKey first.
  for (const std::string& known : InputBindings::KnownKeys()) {
    if (Lower(known) == lower) return known;
  }
  return std::string(key);
}

}  // namespace

InputBindings::InputBindings() {
  for (int i = 0; i < kInputActionCount; ++i) keys_[static_cast<size_t>(i)] = std::string(kDefaultKeys[static_cast<size_t>(i)]);
}

std::string_view InputBindings::ActionName(InputAction action) { return kActionNames[static_cast<size_t>(action)]; }

const std::vector<std::string>& InputBindings::KnownKeys() {
  // Built at the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<std::string> keys = MakeKnownKeys();
  return keys;
}

bool InputBindings::IsKnownKey(std::string_view key) {
  const std::string lower = Lower(key);
  return std::any_of(KnownKeys().begin(), KnownKeys().end(), [&](const std::string& k) { return Lower(k) == lower; });
}

Result<InputBindings> InputBindings::Parse(std::string_view text) {
  // The false turns exceptions off: malformed text comes back as a discarded value, which the next
  // check refuses.
  const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    return Result<InputBindings>::Error("expected a JSON object of action names to key names");
  }
  // Starts from the default keys, so actions absent from the text keep theirs. One bad entry
  // returns an error in place of the whole set, so a half-read set is not handed out.
  InputBindings bindings;
  for (const auto& [name, value] : parsed.items()) {
    const auto found = std::find(kActionNames.begin(), kActionNames.end(), name);
    if (found == kActionNames.end()) return Result<InputBindings>::Error("unknown action \"" + name + "\"");
    if (!value.is_string()) return Result<InputBindings>::Error("\"" + name + "\": expected a key name (a string)");
    const std::string key = value.get<std::string>();
    if (!IsKnownKey(key)) return Result<InputBindings>::Error("\"" + name + "\": unknown key \"" + key + "\"");
    // The position in the name table is the action's index: "Aim" is found at 5 and sets keys_[5].
    bindings.keys_[static_cast<size_t>(found - kActionNames.begin())] = Canonical(key);
  }
  return bindings;
}

std::string InputBindings::ToText() const {
  // The ordered variant writes the actions in enum order; the plain json type would sort them by
  // name.
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (int i = 0; i < kInputActionCount; ++i) out[std::string(kActionNames[static_cast<size_t>(i)])] = keys_[static_cast<size_t>(i)];
  return out.dump();
}

bool InputBindings::Bind(InputAction action, std::string_view key) {
  if (!IsKnownKey(key)) return false;
  keys_[static_cast<size_t>(action)] = Canonical(key);
  return true;
}

std::vector<std::pair<InputAction, InputAction>> InputBindings::Conflicts() const {
  std::vector<std::pair<InputAction, InputAction>> conflicts;
  for (int a = 0; a < kInputActionCount; ++a) {
    // Starting after `a` gives each pair once and skips self-pairs. Three actions on one key yield
    // three pairs: (0,1), (0,2) and (1,2).
    for (int b = a + 1; b < kInputActionCount; ++b) {
      if (Lower(keys_[static_cast<size_t>(a)]) == Lower(keys_[static_cast<size_t>(b)])) {
        conflicts.emplace_back(static_cast<InputAction>(a), static_cast<InputAction>(b));
      }
    }
  }
  return conflicts;
}

bool InputBindings::Held(const Input& input, InputAction action) const {
  MouseButton button;
  const std::string& key = KeyFor(action);
  return MouseButtonOf(key, button) ? input.GetMouseButton(button) : input.GetKey(key);
}

bool InputBindings::Pressed(const Input& input, InputAction action) const {
  MouseButton button;
  const std::string& key = KeyFor(action);
  return MouseButtonOf(key, button) ? input.GetMouseButtonDown(button) : input.GetKeyDown(key);
}

const InputBindings& StoredBindings::Current(const PlayerPrefs& prefs, Log& log) {
  std::string text = prefs.GetString(InputBindings::kKey, "");
  if (read_ && text == text_) return bindings_;
  read_ = true;
  // Remembered before parsing, so refused text also matches at the next call and is not logged
  // again.
  text_ = std::move(text);
  // Back to the defaults first, so empty or refused text does not leave the previous bindings in
  // force.
  bindings_ = InputBindings();
  if (text_.empty()) return bindings_;
  if (Result<InputBindings> parsed = InputBindings::Parse(text_)) {
    bindings_ = *parsed;
  } else {
    log.Info("key bindings: the stored \"" + std::string(InputBindings::kKey) + "\" is refused (" + parsed.message() +
             "); the default keys apply");
  }
  return bindings_;
}

}  // namespace nf
