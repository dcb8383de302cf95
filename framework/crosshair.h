// Crosshair: the aiming mark at the centre of the screen, drawn while the component is
// enabled. The game switches it off during the intro, pauses and the bullet view; a
// scope that marks the aim itself covers it meanwhile (ScopeOverlay), leaving the
// enabled flag to the game.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace nf {

class Crosshair final : public Behaviour {
 public:
  std::string Mark = "+";  // text drawn at the centre of the screen
  float Size = 32;         // side of the square the mark is centred in, pixels

  // While covered, the mark is not drawn even when the crosshair is enabled.
  void SetCovered(bool covered) { covered_ = covered; }
  bool covered() const { return covered_; }
  // While a panel of the game lies over the screen's centre, the mark is not drawn either.
  void SetUnderPanel(bool underPanel) { underPanel_ = underPanel; }
  bool underPanel() const { return underPanel_; }

  void Awake() override;
  void OnGUI() override;

 private:
  bool covered_ = false;
  bool underPanel_ = false;
};

}  // namespace nf
