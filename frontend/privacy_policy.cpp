/*
 * Shows or hides the consent panel according to one stored integer, which Accept sets to 1 and
 * Start reads at the scene's next start.
 */
#include "frontend/privacy_policy.h"

#include "engine/core/application.h"
#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
#include "frontend/links.h"

namespace nf {

void PrivacyPolicy::Start() {
  if (world().application().platform == RuntimePlatform::IPhonePlayer) return;
  // Hides the panel too: any stored value other than 0 counts as consent.
  if (policyPanel) policyPanel->SetActive(GetPolicyValue(world().prefs()) == 0);
}

void PrivacyPolicy::Accept() {
  if (policyPanel) policyPanel->SetActive(false);
  // Stored even when no panel is assigned.
  SetPolicyValue(world().prefs(), 1);
}

// The stored value stays 0, so the panel shows again at the scene's next start.
void PrivacyPolicy::Later() {
  if (policyPanel) policyPanel->SetActive(false);
}

void PrivacyPolicy::PrivacyPolicyRedirection() { OpenPrivacyPolicy(world()); }

void PrivacyPolicy::SetPolicyValue(PlayerPrefs& prefs, int32_t value) { prefs.SetInt(isPolicy, value); }

int32_t PrivacyPolicy::GetPolicyValue(const PlayerPrefs& prefs) { return prefs.GetInt(isPolicy, ProfileKeys::PolicyDefault); }

}  // namespace nf
