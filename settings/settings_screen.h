// SettingsScreen: the settings screen of assets/prefabs/settings_screen.json, which the
// main menu and the mission's pause menu open (SettingsOpener). One row per setting of
// GameSettings, one per key binding, then "Reset keys", "Reset all" and "Back". Each
// change is stored and applied at once. Operable by mouse (each row's arrows and its
// name), keyboard (Up/Down choose a row, Left/Right change it, Return activates, Escape
// goes back) and game controller (the d-pad, A and B likewise). A binding row, when
// activated, takes the next key or mouse button pressed (Escape cancels); keys shared
// by two actions are named in the warning line.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/text.h"

namespace nf {

class SettingsScreen final : public Behaviour {
 public:
  // The rows, in RowCount() order; each has children "Label" (a Text, and a Button that
  // activates the row), "Value" (a Text), "Less" and "More" (Buttons), "Highlight" (an Image).
  Ref<GameObject> rows;
  Ref<Text> warning;  // the bindings' conflicts, empty when there are none
  int selected = 0;   // the row the keyboard and the controller act on

  static int RowCount();
  // The first binding row; the rows before it are GameSettings' in their order.
  static int FirstBindingRow();

  void Start() override;
  void Update() override;

  // Bound to each row's buttons.
  void Decrease(int row);
  void Increase(int row);
  void Activate(int row);
  // Closes the screen.
  void Back();

  // A binding row waits for its key.
  bool capturing() const { return capturing_ >= 0; }

 private:
  void Change(int row, int direction);
  void Refresh();
  void Capture();

  int capturing_ = -1;       // the binding row waiting for a key, −1 for none
  int captureFromFrame_ = 0;  // keys pressed before this frame do not count
};

}  // namespace nf
