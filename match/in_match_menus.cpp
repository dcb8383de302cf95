// GamePlay, the in-mission menus: pause and resume, the scene changes (restart, skip,
// exit, next mission, upgrade) with the loading screen, the gun panel and the rate panel.
// Every handler but the revive button and the intro's skip starts with the click.
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "framework/crosshair.h"
#include "match/game_play.h"
#include "services/store_links.h"
#include "state/game_constants_local.h"
#include "state/profile_keys.h"

namespace nf {

namespace {

constexpr int kMainMenuScene = 1;
constexpr int kArmoryScene = 3;
constexpr int kMissionScene = 4;
// The gun panel's first child ends with two children that are not gun entries.
constexpr int kGunPanelTrailingChildren = 2;
constexpr int kLockMarkerChild = 1;
constexpr int kSelectionMarkerChild = 2;
// Cleared missions the rate panel lets pass before it shows again.
constexpr int kRatePanelSkips = 3;

// The gun panel's entries: the children of its first child but the last two.
int GunEntryCount(const Transform& list) { return list.childCount() - kGunPanelTrailingChildren; }

void SetChildActive(const Transform& entry, int child, bool active) {
  if (Transform* marker = entry.GetChild(child)) marker->gameObject().SetActive(active);
}

}  // namespace

void GamePlay::PlayButtonClick() {
  if (buttonClickSoundGP) buttonClickSoundGP->Play();
}

void GamePlay::UnPauseMenuSound() {
  if (menuSound) menuSound->UnPause();
}

// ---- pause ----

void GamePlay::OnClickPause() {
  PlayButtonClick();
  SetCrosshairEnabled(false);
  if (pausePanel) pausePanel->SetActive(true);
  time().timeScale = 0;
}

void GamePlay::OnClickResume() {
  PlayButtonClick();
  SetCrosshairEnabled(true);
  if (pausePanel) pausePanel->SetActive(false);
  time().timeScale = 1;
}

// ---- scene changes: the time scale outlives the scene, so it goes back to 1 first ----

void GamePlay::OnClickRestart() {
  PlayButtonClick();
  time().timeScale = 1;
  StartSequence(LoadLevelLoadingProgress(world().sceneManager().GetActiveScene().buildIndex));
}

void GamePlay::OnClickSkip() {
  PlayButtonClick();
  world().prefs().SetInt(ProfileKeys::CutshotScene, 1);
  StartSequence(LoadLevelLoadingProgress(world().sceneManager().GetActiveScene().buildIndex));
}

void GamePlay::OnClickExit() {
  PlayButtonClick();
  time().timeScale = 1;
  UnPauseMenuSound();
  world().sceneManager().LoadScene(kMainMenuScene);
}

void GamePlay::OnClickNextLevel() {
  PlayButtonClick();
  ++GameConstantsLocal::LevelNo;
  time().timeScale = 1;
  if (objectivePanel) objectivePanel->SetActive(false);
  UnPauseMenuSound();
  // The armory picks the gun for the next mission.
  world().sceneManager().LoadScene(kArmoryScene);
}

void GamePlay::OnClickUpgrade() {
  PlayButtonClick();
  time().timeScale = 1;
  UnPauseMenuSound();
  world().sceneManager().LoadScene(kMissionScene);
}

Sequence GamePlay::LoadLevelLoadingProgress(int32_t sceneIndex) {
  // 1. The menu music plays while the mission reloads or leaves.
  UnPauseMenuSound();
  // 2.
  if (loadingPanel) loadingPanel->SetActive(true);
  // 3. Activated as soon as it has loaded.
  asyncOper = world().sceneManager().LoadSceneAsync(sceneIndex);
  // 4. The first check comes in this frame; the bar shows the progress as reported.
  while (!asyncOper->isDone) {
    if (loadingBar) loadingBar->SetFillAmount(asyncOper->progress);
    co_await NextFrame{};
  }
}

// ---- the gun panel ----

void GamePlay::OnClickGunButton() {
  PlayButtonClick();
  if (selectGunPanel) {
    if (Transform* list = selectGunPanel->transform().GetChild(0)) {
      for (int i = 0; i < GunEntryCount(*list); ++i) {
        SetChildActive(*list->GetChild(i), kSelectionMarkerChild, i == selectedWeaponIndex);
      }
    }
    selectGunPanel->SetActive(true);
  }
  time().timeScale = 0;
}

void GamePlay::GunsLockHandler() {
  if (!selectGunPanel) return;
  Transform* list = selectGunPanel->transform().GetChild(0);
  if (!list) return;
  PlayerPrefs& prefs = world().prefs();
  for (int i = 0; i < GunEntryCount(*list); ++i) {
    if (static_cast<size_t>(i) >= gunsName.size()) {
      log().Error("GamePlay on " + gameObject().path() + ": gunsName has no name for gun panel entry " +
                  std::to_string(i));
      return;
    }
    const Transform& entry = *list->GetChild(i);
    const bool owned = prefs.GetInt(ProfileKeys::GunOwned(gunsName[static_cast<size_t>(i)])) == 1;
    if (auto* button = entry.gameObject().GetComponent<Button>()) button->interactable = owned;
    SetChildActive(entry, kLockMarkerChild, !owned);
  }
}

// ---- the rate panel ----

void GamePlay::CallRatePanel() {
  PlayerPrefs& prefs = world().prefs();
  // 1.
  if (prefs.GetInt(ProfileKeys::ClickRateUS) != 0) return;
  // 2.
  const int counted = prefs.GetInt(ProfileKeys::CheckRateUS);
  if (counted <= kRatePanelSkips) {
    prefs.SetInt(ProfileKeys::CheckRateUS, counted + 1);
    return;
  }
  // 3.
  if (ratePanel) ratePanel->SetActive(true);
  prefs.SetInt(ProfileKeys::CheckRateUS, 0);
}

void GamePlay::OnClickRate() {
  PlayButtonClick();
  // Stored before the link opens, so it holds even if the page cannot be reached.
  world().prefs().SetInt(ProfileKeys::ClickRateUS, 1);
  if (ratePanel) ratePanel->SetActive(false);
  Result<std::string> link = StoreDetailsLink(world().config(), world().application().identifier);
  if (!link) {
    log().Error(link.status().message());
    return;
  }
  world().application().OpenURL(*link);
}

void GamePlay::OnClickRateCross() {
  PlayButtonClick();
  if (ratePanel) ratePanel->SetActive(false);
}

}  // namespace nf
