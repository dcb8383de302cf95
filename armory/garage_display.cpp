// Garage, opening and the display: taking the catalogue, the opening steps, the owned flags
// of free guns, the gun on display with its lock state and bars, switching guns, the
// counters, the click sound and the status line.
#include <cmath>
#include <string>
#include <string_view>

#include "armory/garage.h"
#include "armory/upgrade_properties.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "services/analytics/analytics_events.h"
#include "state/profile_keys.h"

namespace nf {

namespace {

// Each frame a bar moves this share of the way to its target.
constexpr float kBarGlide = 0.2f;
constexpr float kPercent = 100.0f;
constexpr float kStatusSeconds = 5.0f;  // scaled seconds a status message stays
constexpr int kHighlightChild = 0;      // of a gun list button
constexpr std::string_view kSilencerPart = "Silencer";  // the model's part shown while the silencer is fitted

void SetActive(const Ref<GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

void SetText(const Ref<Text>& label, std::string text) {
  if (label) label->text = std::move(text);
}

// Moves `bar` one glide step toward `target`; the new fill (0 without a bar).
float Glide(const Ref<Image>& bar, float target) {
  if (!bar) return 0;
  // Each call closes a fifth of the remaining gap: from 0 toward 1 the fill goes 0.2, 0.36, 0.488.
  // The steps shrink as the bar nears its target, so it slows down as it arrives.
  bar->SetFillAmount(bar->fillAmount() + kBarGlide * (target - bar->fillAmount()));
  return bar->fillAmount();
}

}  // namespace

// Rebuilds `details` from the catalogue in its order, so that one index addresses the gun, its
// model, its list button and its skin panel. Start and the methods after it rely on this.
void Garage::Awake() {
  diamondPrice = catalogue.diamondPrice;
  details.clear();
  for (size_t i = 0; i < catalogue.guns.size(); ++i) {
    Details gun;
    // Assigns only the catalogue part of the record; the model is set separately below.
    static_cast<GunCatalogueEntry&>(gun) = catalogue.guns[i];
    // A gun beyond the end of garageObjects keeps an empty model reference, which the model
    // helpers skip.
    if (i < garageObjects.size()) gun.garageObject = garageObjects[i];
    details.push_back(std::move(gun));
  }
  // A mismatch is reported but does not stop the armory. An empty catalogue is not reported here.
  if (!catalogue.guns.empty() && garageObjects.size() != catalogue.guns.size()) {
    log().Error("Garage on " + gameObject().path() + ": garageObjects names " + std::to_string(garageObjects.size()) +
                " models for the " + std::to_string(catalogue.guns.size()) + " guns of " + catalogue.file);
  }
}

void Garage::Start() {
  PlayerPrefs& prefs = world().prefs();
  // The first visit starts with exactly one diamond, whatever was stored.
  if (prefs.GetInt(ProfileKeys::SetRewardOnce) == 0) {
    // The marker is stored together with the diamond, so later visits leave the player's balance
    // alone.
    prefs.SetInt(ProfileKeys::SetRewardOnce, 1);
    prefs.SetInt(ProfileKeys::Diamond, 1);
  }
  // A free cursor and normal time: the mission may have left either otherwise.
  if (Input* input = world().GetSystem<Input>()) {
    input->cursorLockState = CursorLockMode::None;
    input->cursorVisible = true;
  }
  time().timeScale = 1;
  // The recommendation for the mission; the armory opens on its gun.
  SetMandatoryUpgradeValues(0, 0, 0, 0, 0);
  // Has to run before selectedIndex is chosen, because it sets recommendedGunIndex from the
  // mission's row.
  RecommendGun();
  // The recommendation may name a gun the catalogue lacks: with 5 guns and a recommended index of
  // 7 the armory opens on gun 0, while recommendedGunIndex stays 7.
  selectedIndex = recommendedGunIndex < static_cast<int32_t>(details.size()) ? recommendedGunIndex : 0;
  for (int32_t i = 0; i < static_cast<int32_t>(details.size()); ++i) {
    // Sets every model on or off, whatever the scene left active. Later switches touch only the
    // gun they leave and the gun they show.
    SetModelActive(i, i == selectedIndex);
    ShowSilencerOnModel(i);
  }
  if (GameObject* highlight = GunListButtonChild(selectedIndex, kHighlightChild)) highlight->SetActive(true);
  // The free guns' flags must be stored before the next call reads them; otherwise a free gun
  // would open as locked on the first visit.
  LockHandler();
  LockUIHandler();
  // The skins as stored: lock icons and the models' finishes.
  TextureLockUIHandlerStart();
  SetTextureOfGunStart();
  LogAnalyticsEvent(world(), kGunSelectionSceneEvent);
}

// Reads the balances from the preferences every frame, so purchases need not refresh the labels,
// and moves the bars one glide step.
void Garage::Update() {
  SetText(availableCashText, std::to_string(StoredCash()));
  SetText(availableDiamondText, std::to_string(StoredDiamonds()));
  SetGunProperties();
}

void Garage::LockHandler() {
  PlayerPrefs& prefs = world().prefs();
  for (const Details& gun : details) {
    // Writes only where the flag reads 0, so any other stored value is kept. From then on
    // ownership is decided by the stored flag alone, not by the catalogue's `unlocked`.
    if (gun.unlocked && prefs.GetInt(ProfileKeys::GunOwned(gun.name)) == 0) prefs.SetInt(ProfileKeys::GunOwned(gun.name), 1);
  }
}

// Brings the labels, buttons and skin panel in line with the gun on display and its owned flag. It
// must run again whenever the selected gun changes.
void Garage::LockUIHandler() {
  const Details* gun = SelectedGun();
  if (!gun) return;
  SetText(gunName, gun->name);
  SetText(priceText, "Price: " + std::to_string(gun->price));
  std::string diamondPriceLabel = "+";
  diamondPriceLabel += std::to_string(gun->priceInDiamond);
  SetText(priceInDiamondText, std::move(diamondPriceLabel));
  GameObject* skinPanel = SkinPanel(selectedIndex);
  if (IsOwned(selectedIndex)) {
    SetActive(selectButton, true);
    SetActive(priceTextObject, false);
    SetLockedUI(false);
    SetActive(upgradeButton, true);
    UpgradeUIHandler();
    if (skinPanel) skinPanel->SetActive(true);
  } else {
    SetActive(selectButton, false);
    SetActive(upgradeButton, false);
    SetActive(priceTextObject, true);
    SetLockedUI(true);
    if (skinPanel) skinPanel->SetActive(false);
  }
}

void Garage::SetLockedUI(bool SetAs) {
  for (const Ref<GameObject>& object : lockedUI) SetActive(object, SetAs);
}

// Both bars of a property start from the gun's base value. With a base of 0.4, bought levels worth
// 0.1 and required levels worth 0.3, the main bar heads for 0.5 and the upgrade bar of the
// recommended gun for 0.7. For another gun both head for 0.5, as the requirements apply only to
// the recommended one.
void Garage::SetGunProperties() {
  const Details* gun = SelectedGun();
  if (!gun) return;
  const PlayerPrefs& prefs = world().prefs();
  const bool recommended = selectedIndex == recommendedGunIndex;
  float upgradesSum = 0;
  float requiredSum = 0;
  for (const UpgradeProperty& property : UpgradeProperties()) {
    const float upgrades = static_cast<float>(StoredUpgradeLevel(prefs, property.key(gun->name))) / kLevelsPerBar;
    const float required = this->*property.required / kLevelsPerBar;
    const float base = gun->*property.baseBar;
    Glide(this->*property.bar, base + upgrades);
    Glide(this->*property.upgradeBar, recommended ? base + required : base + upgrades);
    upgradesSum += upgrades;
    requiredSum += required;
  }
  // The overall bar has its own base value and adds the shares of all properties to it.
  const float overall = Glide(propertyBar, gun->objectPropertyBarValue + upgradesSum);
  Glide(propertyUpgradeBar, gun->objectPropertyBarValue + (recommended ? requiredSum : upgradesSum));
  // Taken from the bar's current fill and not from its target, so the number runs along with the
  // glide. The label drops the fraction: 87.6 shows as 87.
  percentageText = overall * kPercent;
  SetText(pointsText, std::to_string(static_cast<int32_t>(std::trunc(percentageText))));
}

void Garage::OnClickGunButton(int32_t GunIndex) {
  PlayButtonClick();
  // Checked before anything is switched off, so a bad index leaves the display as it was.
  if (GunIndex < 0 || GunIndex >= static_cast<int32_t>(details.size())) {
    log().Error("Garage: gun button for gun " + std::to_string(GunIndex) + ", but the catalogue has " +
                std::to_string(details.size()) + " guns");
    return;
  }
  // The old gun's highlight, skin panel and model are found through selectedIndex, so they must be
  // hidden before it changes.
  if (GameObject* highlight = GunListButtonChild(selectedIndex, kHighlightChild)) highlight->SetActive(false);
  if (GameObject* panel = SkinPanel(selectedIndex)) panel->SetActive(false);
  SetModelActive(selectedIndex, false);
  selectedIndex = GunIndex;
  SetModelActive(selectedIndex, true);
  if (GameObject* highlight = GunListButtonChild(selectedIndex, kHighlightChild)) highlight->SetActive(true);
  if (IsOwned(selectedIndex)) {
    if (GameObject* panel = SkinPanel(selectedIndex)) panel->SetActive(true);
  }
  LockUIHandler();
}

// Next and previous also hide the skin panel of the gun they leave: left showing, it would
// offer that gun's skins over a gun that is not owned and sell them for it.
void Garage::OnClickNextButton() {
  PlayButtonClick();
  // Without guns the wrap-around would still pick an index: 0 here, and -1 in the previous-gun
  // handler.
  if (details.empty()) return;
  if (GameObject* panel = SkinPanel(selectedIndex)) panel->SetActive(false);
  SetModelActive(selectedIndex, false);
  // Wraps at the end: with 5 guns, index 4 is followed by 0.
  selectedIndex = selectedIndex + 1 < static_cast<int32_t>(details.size()) ? selectedIndex + 1 : 0;
  SetModelActive(selectedIndex, true);
  LockUIHandler();
}

void Garage::OnClickPreviousButton() {
  PlayButtonClick();
  if (details.empty()) return;
  if (GameObject* panel = SkinPanel(selectedIndex)) panel->SetActive(false);
  SetModelActive(selectedIndex, false);
  // Wraps at the start: with 5 guns, index 0 steps back to 4.
  selectedIndex = selectedIndex > 0 ? selectedIndex - 1 : static_cast<int32_t>(details.size()) - 1;
  SetModelActive(selectedIndex, true);
  LockUIHandler();
}

void Garage::PlayButtonClick() {
  if (buttonClickSound) buttonClickSound->Play();
}

Sequence Garage::WaitForRewardedVideo() {
  co_await WaitForSeconds{kStatusSeconds};
  SetText(rewardedVideoText, "");
}

void Garage::ShowStatus(const std::string& message) {
  SetText(rewardedVideoText, message);
  StartSequence(WaitForRewardedVideo());
}

// The pointer leads into `details` and holds only until that vector is rebuilt. Callers must
// handle null, which is what an empty catalogue gives.
const Details* Garage::SelectedGun() const {
  if (selectedIndex < 0 || selectedIndex >= static_cast<int32_t>(details.size())) return nullptr;
  return &details[static_cast<size_t>(selectedIndex)];
}

GameObject* Garage::SkinPanel(int32_t index) const {
  if (!textureParent) return nullptr;
  Transform* panel = textureParent->transform().GetChild(index);
  return panel ? &panel->gameObject() : nullptr;
}

// Goes down two levels, from the list to gun `index`'s button and then to its part; a gap at
// either level gives null.
GameObject* Garage::GunListButtonChild(int32_t index, int child) const {
  if (!gunsScrollViewButtons) return nullptr;
  Transform* button = gunsScrollViewButtons->transform().GetChild(index);
  Transform* part = button ? button->GetChild(child) : nullptr;
  return part ? &part->gameObject() : nullptr;
}

void Garage::SetModelActive(int32_t index, bool active) {
  if (index < 0 || index >= static_cast<int32_t>(details.size())) return;
  SetActive(details[static_cast<size_t>(index)].garageObject, active);
}

void Garage::ShowSilencerOnModel(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(details.size())) return;
  const Details& gun = details[static_cast<size_t>(index)];
  if (!gun.garageObject) return;
  const PlayerPrefs& prefs = world().prefs();
  // The silencer must be both bought (exactly 1) and switched on (anything but 0), so one that is
  // bought but taken off stays hidden.
  const bool fitted = prefs.GetInt(ProfileKeys::GunSilencer(gun.name)) == 1 &&
                      prefs.GetInt(ProfileKeys::GunSilencerEnable(gun.name)) != 0;
  const Transform& model = gun.garageObject->transform();
  // Looks only at the model's direct children and leaves parts with other names as they are.
  for (int i = 0; i < model.childCount(); ++i) {
    GameObject& part = model.GetChild(i)->gameObject();
    if (part.name == kSilencerPart) part.SetActive(fitted);
  }
}

bool Garage::IsOwned(int32_t index) const {
  // An index outside the catalogue counts as not owned. OnClickSelectaAndContinue depends on this:
  // it returns before it dereferences SelectedGun().
  if (index < 0 || index >= static_cast<int32_t>(details.size())) return false;
  return world().prefs().GetInt(ProfileKeys::GunOwned(details[static_cast<size_t>(index)].name)) == 1;
}

int32_t Garage::StoredCash() const { return world().prefs().GetInt(ProfileKeys::CurrentCash); }

int32_t Garage::StoredDiamonds() const { return world().prefs().GetInt(ProfileKeys::Diamond); }

}  // namespace nf
