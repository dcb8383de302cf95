// PrivacyPolicy: the privacy-policy consent panel of the main menu. It shows on every start
// of its scene until the player accepts; Later hides it for this visit only. On an iPhone
// the panel stays as the scene has it.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "state/profile_keys.h"

namespace nf {

class PlayerPrefs;

class PrivacyPolicy final : public Behaviour {
 public:
  Ref<GameObject> policyPanel;                                // the consent panel
  static constexpr std::string_view isPolicy = ProfileKeys::POLICY;  // the stored key

  void Start() override;
  void Accept();
  void Later();
  void PrivacyPolicyRedirection();

  // The stored consent: 1 once accepted, 0 (the default) before.
  static void SetPolicyValue(PlayerPrefs& prefs, int32_t value);
  static int32_t GetPolicyValue(const PlayerPrefs& prefs);
};

}  // namespace nf
