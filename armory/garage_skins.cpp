// Garage, skins: choosing an owned skin or buying a locked one through the purchase panel,
// the skin buttons' lock icons, and the skins shown on the guns' models.
#include <string>

#include "armory/garage.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
#include "state/cash.h"
#include "state/profile_keys.h"

namespace nf {

namespace {

// The icon is found by position, so it has to stay the first child of its button in the scene;
// another child placed first would be shown and hidden in its place.
constexpr int kLockIconChild = 0;  // of a skin button

void SetLockIcon(const Transform* skinButton, bool shown) {
  if (!skinButton) return;
  if (Transform* lock = skinButton->GetChild(kLockIconChild)) lock->gameObject().SetActive(shown);
}

// Skin 0 comes with the gun and counts as owned without a stored flag; for the others any nonzero
// flag will do.
bool OwnsSkin(const PlayerPrefs& prefs, const std::string& gunName, int32_t skin) {
  return skin == 0 || prefs.GetInt(ProfileKeys::GunTexture(gunName, skin)) != 0;
}

}  // namespace

void Garage::OnClickGunTextureButton(int32_t TextureIndex) {
  PlayButtonClick();
  const Details* gun = SelectedGun();
  if (!gun) return;
  // This has to come before texturePrice is read below, because operator[] does not check its
  // index.
  if (!HasSkin(*gun, TextureIndex)) {
    log().Error("Garage: skin button " + std::to_string(TextureIndex) + ", but " + gun->name + " has " +
                std::to_string(gun->GunTexture.size()) + " skins");
    return;
  }
  // Skins are sold only for a gun the player owns; its skin panel shows for no other.
  if (!IsOwned(selectedIndex)) return;
  const PlayerPrefs& prefs = world().prefs();
  if (OwnsSkin(prefs, gun->name, TextureIndex)) {
    selectedTextureIndex = TextureIndex;
    ShowSkin(*gun, TextureIndex);
    return;
  }
  const int32_t price = gun->texturePrice[static_cast<size_t>(TextureIndex)];
  const int32_t cash = StoredCash();
  // An earlier offer ends here, before the cash is compared, so the shortage panel leaves nothing
  // that a confirm button could carry out.
  pendingPurchase_ = PendingPurchase::None;
  if (cash < price) {
    // The subtraction is done in 64 bits: price 500 with cash 120 reads 380, and a price of
    // 500000000 against cash of -2000000000 gives 2500000000, which int32_t could not hold.
    SetPurchasePanel("Insufficient Cash",
                     "You need " + std::to_string(int64_t{price} - cash) +
                         " more cash to purchase this Texture watch video or play previous Level.Texture Price is " +
                         std::to_string(price),
                     {&isOkButton});
  } else {
    SetPurchasePanel("Confirmation!",
                     "Are you sure you want to purchase Texture? Texture Price is " + std::to_string(price),
                     {&buyYesButtonGunTexture, &buyNoButton});
    // The offered skin is kept apart from selectedTextureIndex, so declining through OnBuyNo
    // leaves the chosen skin as it was.
    TextureIndexPurchased = TextureIndex;
    pendingPurchase_ = PendingPurchase::Texture;
  }
  if (purchasePanel) purchasePanel->SetActive(true);
}

void Garage::OnBuyYesTexture() {
  PlayButtonClick();
  if (pendingPurchase_ != PendingPurchase::Texture) return;
  const Details* gun = SelectedGun();
  // The price list is that of the gun selected now, so the index is tested again before use. Skin
  // 0 is refused too, as it is not for sale.
  if (!gun || TextureIndexPurchased < 1 || TextureIndexPurchased >= static_cast<int32_t>(gun->texturePrice.size())) {
    pendingPurchase_ = PendingPurchase::None;
    return;
  }
  PlayerPrefs& prefs = world().prefs();
  const int32_t price = gun->texturePrice[static_cast<size_t>(TextureIndexPurchased)];
  // With a price of 500 and cash down to 400, the repeated click clears the pending offer and
  // shows a shortfall of 100.
  if (OwnsSkin(prefs, gun->name, TextureIndexPurchased) || StoredCash() < price) {
    // Owned meanwhile, or the cash has gone: offer again rather than charge for nothing.
    OnClickGunTextureButton(TextureIndexPurchased);
    return;
  }
  pendingPurchase_ = PendingPurchase::None;
  // Set before the steps below, since the ownership key and TextureLockUIHandler both use
  // selectedTextureIndex.
  selectedTextureIndex = TextureIndexPurchased;
  prefs.SetInt(ProfileKeys::CurrentCash, AddCash(StoredCash(), -price));
  prefs.SetInt(ProfileKeys::GunTexture(gun->name, selectedTextureIndex), 1);
  // Follows the stored flag because the handler asks OwnsSkin again; run earlier, it would leave
  // the lock showing.
  TextureLockUIHandler();
  ShowSkin(*gun, selectedTextureIndex);
  SetPurchasePanel("Congratulations!", "Texture purchased Sucessfully.", {&isOkButton});
  PlayUnlockSound();
  prefs.SetInt(ProfileKeys::SpendVirtualCurrency, AddCash(prefs.GetInt(ProfileKeys::SpendVirtualCurrency), price));
}

void Garage::TextureLockUIHandler() {
  const Details* gun = SelectedGun();
  GameObject* panel = SkinPanel(selectedIndex);
  if (!gun || !panel) return;
  const int32_t skin = selectedTextureIndex;
  const Transform* button = panel->transform().GetChild(skin);
  SetLockIcon(button, skin != 0 && !OwnsSkin(world().prefs(), gun->name, skin));
}

// Sets the locks for the whole catalogue, where TextureLockUIHandler refreshes the selected skin's
// button alone. Position i names both the gun and its panel, and a button's place in the panel is
// its skin number.
void Garage::TextureLockUIHandlerStart() {
  const PlayerPrefs& prefs = world().prefs();
  for (int32_t i = 0; i < static_cast<int32_t>(details.size()); ++i) {
    GameObject* panel = SkinPanel(i);
    if (!panel) continue;
    const std::string& name = details[static_cast<size_t>(i)].name;
    for (int skin = 0; skin < panel->transform().childCount(); ++skin) {
      SetLockIcon(panel->transform().GetChild(skin), skin != 0 && !OwnsSkin(prefs, name, skin));
    }
  }
}

// Dresses the models from each gun's stored choice, without asking whether that skin is owned.
void Garage::SetTextureOfGunStart() {
  log().Info("Checking 001");
  const PlayerPrefs& prefs = world().prefs();
  for (const Details& gun : details) {
    log().Info("Checking 002");
    const int32_t skin = prefs.GetInt(ProfileKeys::GunSelectedTexturePref(gun.name));
    for (size_t i = 0; i < gun.GunMaterial.size(); ++i) log().Info("Checking 003");
    if (!HasSkin(gun, skin)) log().Info("Garage: " + gun.name + " has no skin " + std::to_string(skin) + "; it shows skin 0");
    ShowSkin(gun, skin);
  }
}


}  // namespace nf
