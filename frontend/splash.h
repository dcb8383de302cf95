// Splash: the controller of the splash scene (build index 0). It keeps the menu music and
// the ad service alive for the whole run, and after `time` seconds of game time shows the
// banner and loads the main menu. The splash is loaded once per run, so the objects it
// keeps are made once.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace nf {

class Splash final : public Behaviour {
 public:
  Ref<GameObject> menuSound;  // the menu music, named "MenuSound", kept across loads
  float time = 0;             // seconds from the first frame to the main menu

  void Start() override;
  // Shows the banner and loads the next scene (the main menu) at once; called by name.
  void Method();
};

}  // namespace nf
