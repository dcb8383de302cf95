// SettingsOpener: a menu's "Settings" entry. Sits on the button (or beside it) and opens
// the settings screen, a copy of its `screen` prefab, over the menu; while that copy is
// open, another press does nothing.
#pragma once

#include "engine/core/component.h"

namespace nf {

class SettingsOpener final : public Behaviour {
 public:
  Ref<GameObject> screen;  // the settings screen template ({"prefab": "settings_screen"})

  // Bound to the menu's button.
  void OpenSettings();
  // The open copy, if there is one.
  GameObject* opened() const { return opened_.get(); }

 private:
  Ref<GameObject> opened_;
};

}  // namespace nf
