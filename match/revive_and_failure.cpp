// GamePlay, revive and failure: the failed panel 3 seconds after a failed outcome, the
// revive button's rewarded video and the ad service's three answers to it, and the
// revive offer panel that the scene can bring up.
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "framework/third_person_controller.h"
#include "match/game_play.h"
#include "player/character_health.h"
#include "services/ads_manager.h"

namespace nf {

namespace {

constexpr float kFailedPanelWait = 3;  // seconds from a failed outcome to the failed panel
constexpr float kNoticeSeconds = 5;    // seconds the video-not-available notice shows

}  // namespace

Sequence GamePlay::WaitForLevelFailedScreen() {
  // 1.
  co_await WaitForSeconds{kFailedPanelWait};
  // 2.
  ShowFailedPanel();
  // 3.
  ShowAlternateAd();
}

void GamePlay::ShowFailedPanel() {
  // 1.
  if (revivePanel) revivePanel->SetActive(false);
  // 2.
  time().timeScale = 0;
  // 3.
  if (levelFailedPanel) levelFailedPanel->SetActive(true);
  // 4.
  if (gameplaySound) gameplaySound->Pause();
  if (MissionFailedSound) MissionFailedSound->Play();
}

void GamePlay::OnClickReviveButton() {
  // No click sound: the video takes over the screen at once.
  // 1.
  videoCheck = true;
  // 2.
  if (AdsManager::instance) {
    AdsManager::instance->ShowRewardedVideoOnPriority(AdsManager::Priority::MainNetwork);
  } else {
    log().Info("GamePlay: no ad service, so no revive video");
  }
}

void GamePlay::GiveRewardedVideoReward() {
  // 1. The health is written directly: no resurrection, the countdown and PlayerKilled keep.
  if (auto* health = fpsPlayer ? fpsPlayer->GetComponent<CharacterHealth>() : nullptr) health->Health = health->MaxHealth;
  // 2.
  time().timeScale = 1;
  // 3.
  revive = false;
}

void GamePlay::VideoNotAvailable() {
  // The service repeats this while it waits; one notice per request.
  // 1.
  if (!videoCheck) return;
  // 2.
  revive = false;
  videoCheck = false;
  if (reviveStatement) reviveStatement->gameObject().SetActive(true);
  StartSequence(waitToDisable());
}

Sequence GamePlay::waitToDisable() {
  co_await WaitForSeconds{kNoticeSeconds};
  if (reviveStatement) reviveStatement->gameObject().SetActive(false);
}

void GamePlay::LevelFailed() { ShowRevivePanel(); }

void GamePlay::ShowRevivePanel() {
  // 1.
  if (reviveStatement) reviveStatement->text = "Watch video to Revive for free.";
  // 2. The animation tells why the offer comes: time out or lost health.
  const bool timedOut = timeCount <= 0;
  if (reviveTimeAnim) reviveTimeAnim->SetActive(timedOut);
  if (reviveLifeAnim) reviveLifeAnim->SetActive(!timedOut);
  // 3.
  time().timeScale = 0;
  // 4.
  if (revivePanel) revivePanel->SetActive(true);
}

void GamePlay::OnCompleteReviveAnim() {
  if (!revive && timeCount <= 0) ShowFailedPanel();
}

void GamePlay::ScrollSound() {}

}  // namespace nf
