// GamePlay, the match loop and its outcome: every frame the countdown runs down in scaled
// time, the kills label follows the session's counter and the outcome check decides —
// kills first, then the countdown and the player's death. A cleared mission pays, unlocks
// the next one, shows its panel and may offer the rate panel.
#include <cstdint>
#include <string>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/text.h"
#include "framework/third_person_controller.h"
#include "framework/third_person_input.h"
#include "match/game_play.h"
#include "services/ads_manager.h"
#include "services/analytics/analytics_events.h"
#include "state/cash.h"
#include "state/game_constants_local.h"
#include "state/profile_keys.h"

namespace nf {

namespace {

constexpr float kWarningSeconds = 10;     // below it the countdown label turns red
constexpr float kClearedFirstWait = 1.5f; // seconds from the last kill to hiding the controls
constexpr float kClearedPanelWait = 4;    // seconds from then to the cleared panel

}  // namespace

// ---- frame step ----

void GamePlay::Update() {
  // 1. Nothing moves before the start step or once the mission has ended.
  if (isEnd) return;
  // 2. The countdown, in scaled time.
  if (timeCount > 0) {
    timeCount -= time().deltaTime;
    Animator* warning = TimeText ? TimeText->GetComponent<Animator>() : nullptr;
    if (warning) {
      if (timeCount < kWarningSeconds && !warning->GetBool("Start")) {
        warning->SetBool("Start", true);
        TimeText->color = Color{1, 0, 0, 1};
      } else if (timeCount > kWarningSeconds && warning->GetBool("Start")) {
        warning->SetBool("Start", false);
        TimeText->color = Color{1, 1, 1, 1};
      }
    }
    // Once the time is used up the label keeps the last value shown.
    if (timeCount > 0) ShowCountdown(timeCount);
  }
  // 3.
  PlayerDamageIndicatorUpdate();
  // 4.
  if (killsText) killsText->text = std::to_string(GameConstantsLocal::enemiesKilledCount);
  // 5.
  LevelCompleteCheck();
}

void GamePlay::LevelCompleteCheck() {
  // 1.
  if (isEnd) return;
  // 2. The kill test comes first: the last kill wins over a death in the same frame.
  if (GameConstantsLocal::enemiesKilledCount >= GameConstantsLocal::enemiesToBeKilled) {
    isEnd = true;
    outcomeDecided_ = true;
    SetCrosshairEnabled(false);
    StartSequence(WaitForLevelClearedScreen());
    return;
  }
  // 3.
  if (timeCount <= 0 || GameConstantsLocal::PlayerKilled) {
    isEnd = true;
    outcomeDecided_ = true;
    // A death in the frame the time runs out counts as the death.
    failReason_ = GameConstantsLocal::PlayerKilled ? FailReason::Killed : FailReason::Time;
    if (failReasonText) failReasonText->text = failReason_ == FailReason::Killed ? "You were killed" : "Time is up";
    SetCrosshairEnabled(false);
    StartSequence(WaitForLevelFailedScreen());
  }
}

Sequence GamePlay::WaitForLevelClearedScreen() {
  // 1.
  co_await WaitForSeconds{kClearedFirstWait};
  // 2. The controls go; the player's gun reloads and the view turns freely.
  if (controlsPanel) controlsPanel->SetActive(false);
  if (mapAssets) mapAssets->SetActive(false);
  if (player) {
    if (auto* controller = player->GetComponent<ThirdPersonController>()) controller->InputReload();
    if (auto* input = player->GetComponent<ThirdPersonInput>()) input->RotateWhenUnlocked = true;
  }
  // 3.
  co_await WaitForSeconds{kClearedPanelWait};
  // 4.
  LevelCleared();
  // 5.
  ShowAlternateAd();
}

void GamePlay::LevelCleared() {
  PlayerPrefs& prefs = world().prefs();
  // 1.
  UnlockLevels();
  // 2.
  if (cashEarnStatement) cashEarnStatement->text = "You Have earned " + std::to_string(levelReward) + " cash.";
  // 3.
  prefs.SetInt(ProfileKeys::CurrentCash, AddCash(prefs.GetInt(ProfileKeys::CurrentCash), levelReward));
  // 4.
  if (levelClearedPanel) levelClearedPanel->SetActive(true);
  if (missionCompleteSound) missionCompleteSound->Play();
  SetCrosshairEnabled(false);
  // 5. The last mission of the selection has no next mission.
  if (GameConstantsLocal::LevelNo == GameConstantsLocal::maxLevels && nextButton) nextButton->SetActive(false);
  // 6.
  if (gameplaySound) gameplaySound->Pause();
  // 7.
  if (world().application().platform != RuntimePlatform::IPhonePlayer) CallRatePanel();
  // 8.
  SetAnalyticsLevelEnd();
}

void GamePlay::UnlockLevels() {
  // Only clearing the first mission not yet cleared advances the progress.
  PlayerPrefs& prefs = world().prefs();
  const int unlocked = prefs.GetInt(ProfileKeys::UnlockedLevels);
  // Widened: LevelNo − 1 cannot overflow, and a match leaves room for the + 1.
  if (int64_t{GameConstantsLocal::LevelNo} - 1 == unlocked) prefs.SetInt(ProfileKeys::UnlockedLevels, unlocked + 1);
}

std::string_view GamePlay::failReason() const {
  switch (failReason_) {
    case FailReason::Time: return "time";
    case FailReason::Killed: return "killed";
    case FailReason::None: break;
  }
  return "";
}

std::string GamePlay::countdownText() const { return TimeText ? TimeText->text : std::string(); }

void GamePlay::SetAnalyticsLevelEnd() {
  LogAnalyticsEvent(world(), LevelCompleteEventName(GameConstantsLocal::LevelNo));
}

void GamePlay::ShowAlternateAd() {
  if (AdsManager::instance) {
    AdsManager::instance->ShowAlternateAd();
  } else {
    log().Info("GamePlay: no ad service, so no ad after the mission");
  }
}

}  // namespace nf
