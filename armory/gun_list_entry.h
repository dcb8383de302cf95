// GunListEntry: one button of the armory's gun list. Once the stored profile holds its gun
// as owned, the button shows "Owned" where the scene wrote the gun's price, so a purchase
// shows in the list at once. The button's highlight and badge are Garage's.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace nf {

class Text;

class GunListEntry final : public Behaviour {
 public:
  static constexpr const char* kOwnedText = "Owned";

  std::string gunName;   // the catalogue name whose owned flag it reads
  Ref<Text> priceLabel;  // the scene's price line, "Owned" once the gun is

  void LateUpdate() override;
};

}  // namespace nf
