/*
 * Presents settings, key bindings and a few commands as one numbered list of rows and turns input
 * on them into stored changes. Row numbers fall into three consecutive ranges, and the handlers
 * decide what to do from the range a row is in. A change goes to the profile first, settings are
 * then applied to the engine, and Refresh rebuilds the texts from the profile, so the screen keeps
 * no copy of the values. While a binding row waits for a key, Update passes the frame to Capture
 * and navigation stops.
 */
#include "settings/settings_screen.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/image.h"
#include "framework/input_bindings.h"
#include "settings/game_settings.h"

namespace nf {
namespace {

// After the settings and the bindings: the reset rows and Back.
enum ExtraRow { kResetKeys = 0, kResetAll = 1, kBack = 2 };
// Must match the number of ExtraRow entries and of the names Refresh lists for them, in the same
// order.
constexpr int kExtraRows = 3;

int SettingCount() { return static_cast<int>(SettingDefinitions().size()); }

// Which action a binding row binds, −1 for a row that is not one.
int ActionOfRow(int row) {
  // The table has 11 settings, so row 11 gives action 0, while row 10 gives a negative number and
  // so −1.
  const int action = row - SettingCount();
  return action >= 0 && action < kInputActionCount ? action : -1;
}

// A row's place among the extra rows, −1 for the others.
int ExtraOfRow(int row) {
  const int extra = row - SettingCount() - kInputActionCount;
  return extra >= 0 && extra < kExtraRows ? extra : -1;
}

std::string ActionLabel(InputAction action) {
  switch (action) {
    case InputAction::MoveForward: return "Move forward";
    case InputAction::MoveBack: return "Move back";
    case InputAction::MoveLeft: return "Move left";
    case InputAction::MoveRight: return "Move right";
    case InputAction::Fire: return "Fire";
    case InputAction::Aim: return "Aim";
    case InputAction::Reload: return "Reload";
    case InputAction::Pause: return "Pause";
  }
  return "";
}

InputBindings StoredKeys(const PlayerPrefs& prefs) {
  // An absent key reads as an empty JSON object, and text that does not parse gives
  // default-constructed bindings, so callers need not handle a failure.
  Result<InputBindings> parsed = InputBindings::Parse(prefs.GetString(InputBindings::kKey, "{}"));
  return parsed ? *parsed : InputBindings();
}

Text* ChildText(GameObject& row, std::string_view name) {
  Transform* child = row.transform().Find(name);
  // Null when the row has no such child or the child has no Text; Refresh then leaves that part
  // out.
  return child ? child->gameObject().GetComponent<Text>() : nullptr;
}

}  // namespace

int SettingsScreen::RowCount() { return SettingCount() + kInputActionCount + kExtraRows; }
int SettingsScreen::FirstBindingRow() { return SettingCount(); }

void SettingsScreen::Start() { Refresh(); }

void SettingsScreen::Update() {
  const Input* input = world().GetSystem<Input>();
  if (!input) return;
  // Without this early exit the key being captured, an arrow for instance, would also move the
  // selection or change a row.
  if (capturing_ >= 0) {
    Capture();
    return;
  }
  const int count = RowCount();
  // Adding count before subtracting keeps the number from going negative, so Up on row 0 lands on
  // the last row.
  if (input->GetKeyDown("Up") || input->GetGamepadButtonDown(GamepadButton::DpadUp)) selected = (selected + count - 1) % count;
  if (input->GetKeyDown("Down") || input->GetGamepadButtonDown(GamepadButton::DpadDown)) selected = (selected + 1) % count;
  if (input->GetKeyDown("Left") || input->GetGamepadButtonDown(GamepadButton::DpadLeft)) Decrease(selected);
  if (input->GetKeyDown("Right") || input->GetGamepadButtonDown(GamepadButton::DpadRight)) Increase(selected);
  if (input->GetKeyDown("Return") || input->GetGamepadButtonDown(GamepadButton::A)) Activate(selected);
  if (input->GetKeyDown("Escape") || input->GetGamepadButtonDown(GamepadButton::B)) {
    Back();
    return;
  }
  Refresh();
}

void SettingsScreen::Decrease(int row) { Change(row, -1); }
void SettingsScreen::Increase(int row) { Change(row, +1); }

void SettingsScreen::Change(int row, int direction) {
  if (row < 0 || row >= RowCount()) return;
  // A click on a row's arrows moves the selection there too, so keyboard and controller carry on
  // from that row. For the extra rows this is all that Change does.
  selected = row;
  PlayerPrefs& prefs = world().prefs();
  if (row < SettingCount()) {
    const SettingDefinition& setting = SettingDefinitions()[static_cast<size_t>(row)];
    // An unusable stored value reads as the default, so the step starts from there and a valid
    // value replaces the bad one.
    WriteSetting(prefs, setting, SteppedSetting(setting, ReadSetting(prefs, setting), direction));
    ApplySettings(world());
  } else if (int action = ActionOfRow(row); action >= 0) {
    // Steps through the bindable keys.
    InputBindings keys = StoredKeys(prefs);
    const std::vector<std::string>& known = InputBindings::KnownKeys();
    const std::string& current = keys.KeyFor(static_cast<InputAction>(action));
    auto at = static_cast<int>(std::find(known.begin(), known.end(), current) - known.begin());
    const auto size = static_cast<int>(known.size());
    // Wraps at both ends: Decrease on the first known key gives the last one.
    at = ((at + direction) % size + size) % size;
    keys.Bind(static_cast<InputAction>(action), known[static_cast<size_t>(at)]);
    // The bindings share one stored text, so changing a single action rewrites them all.
    prefs.SetString(InputBindings::kKey, keys.ToText());
  }
  Refresh();
}

void SettingsScreen::Activate(int row) {
  if (row < 0 || row >= RowCount()) return;
  selected = row;
  PlayerPrefs& prefs = world().prefs();
  if (row < SettingCount()) {
    // For a toggle this flips it, since two choices wrap around; a number goes up one step.
    Increase(row);
    return;
  }
  if (ActionOfRow(row) >= 0) {
    capturing_ = row;
    // The press that activated the row still counts as down in this frame. Activated in frame 100,
    // the row listens from frame 101, so Return does not bind itself.
    captureFromFrame_ = time().frameCount + 1;
  } else if (ExtraOfRow(row) == kResetKeys) {
    prefs.DeleteKey(InputBindings::kKey);
  } else if (ExtraOfRow(row) == kResetAll) {
    ResetAllSettings(prefs);
    // Deleting the keys leaves the engine on its old values until they are applied again.
    ApplySettings(world());
  } else if (ExtraOfRow(row) == kBack) {
    Back();
    return;
  }
  Refresh();
}

void SettingsScreen::Back() { world().Destroy(gameObject()); }

void SettingsScreen::Capture() {
  // Not tested for null because Update, the caller, has already returned when there is no Input.
  const Input* input = world().GetSystem<Input>();
  if (time().frameCount < captureFromFrame_) return;
  std::string key;
  // Tested before the other keys, so Escape cancels and cannot be bound from this screen.
  if (input->GetKeyDown("Escape")) {
    capturing_ = -1;
    Refresh();
    return;
  }
  for (const std::string& pressed : input->keysPressed()) {
    // Of several known keys pressed in one frame the last listed wins, and a mouse button below
    // overrides them all.
    if (InputBindings::IsKnownKey(pressed)) key = pressed;
  }
  if (input->GetMouseButtonDown(MouseButton::Left)) key = "Mouse Left";
  if (input->GetMouseButtonDown(MouseButton::Right)) key = "Mouse Right";
  if (input->GetMouseButtonDown(MouseButton::Middle)) key = "Mouse Middle";
  // Nothing bindable was pressed, so the row goes on waiting.
  if (key.empty()) return;
  InputBindings keys = StoredKeys(world().prefs());
  keys.Bind(static_cast<InputAction>(ActionOfRow(capturing_)), key);
  world().prefs().SetString(InputBindings::kKey, keys.ToText());
  capturing_ = -1;
  Refresh();
}

void SettingsScreen::Refresh() {
  GameObject* root = rows.get();
  if (!root) return;
  const PlayerPrefs& prefs = world().prefs();
  const InputBindings keys = StoredKeys(prefs);
  // Children are matched to rows by position, so the prefab must keep the row order; with fewer
  // children, the remaining rows are not shown.
  for (int row = 0; row < RowCount() && row < root->transform().childCount(); ++row) {
    GameObject& object = root->transform().GetChild(row)->gameObject();
    std::string label;
    std::string value;
    if (row < SettingCount()) {
      const SettingDefinition& setting = SettingDefinitions()[static_cast<size_t>(row)];
      label = std::string(setting.label);
      value = SettingCaption(setting, ReadSetting(prefs, setting));
    } else if (int action = ActionOfRow(row); action >= 0) {
      label = ActionLabel(static_cast<InputAction>(action));
      value = row == capturing_ ? "Press a key" : keys.KeyFor(static_cast<InputAction>(action));
    } else {
      const char* names[] = {"Reset keys", "Reset all", "Back"};
      // ExtraOfRow cannot be −1 here: the loop bounds the row, and the branches above took the
      // settings and actions.
      label = names[ExtraOfRow(row)];
    }
    if (Text* text = ChildText(object, "Label")) text->text = label;
    if (Text* text = ChildText(object, "Value")) text->text = value;
    if (Transform* highlight = object.transform().Find("Highlight")) {
      if (Image* image = highlight->gameObject().GetComponent<Image>()) image->SetEnabled(row == selected);
    }
  }
  if (Text* line = warning.get()) {
    std::string conflicts;
    for (const auto& [a, b] : keys.Conflicts()) {
      if (!conflicts.empty()) conflicts += "   ";
      conflicts += ActionLabel(a) + " and " + ActionLabel(b) + " share " + keys.KeyFor(a);
    }
    line->text = conflicts;
  }
}

}  // namespace nf
