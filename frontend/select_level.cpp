#include "frontend/select_level.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "frontend/mission_statements.h"
#include "services/ads_manager.h"
#include "state/game_constants_local.h"
#include "state/profile_keys.h"

namespace nf {

namespace {

constexpr int kUnlockedFace = 0;
constexpr int kLockFace = 1;
constexpr int kHighlight = 0;  // child of the unlocked face
constexpr int kArrowHint = 0;  // child of nextButton
constexpr float kStatementFadeSeconds = 0.5f;
constexpr float kArrowHintSeconds = 4.0f;
constexpr const char* kFadeInTrigger = "FadeIn";

GameObject* Child(const GameObject* parent, int index) {
  if (!parent || index < 0 || index >= parent->transform().childCount()) return nullptr;
  return &parent->transform().GetChild(index)->gameObject();
}

void SetActive(GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

GameObject* SelectLevel::LevelButton(int64_t index) const {
  if (!levelButtons || index < 0 || index >= levelButtons->transform().childCount()) return nullptr;
  return Child(levelButtons.get(), static_cast<int>(index));
}

void SelectLevel::SetHighlight(int64_t buttonIndex, bool shown) const {
  SetActive(Child(Child(LevelButton(buttonIndex), kUnlockedFace), kHighlight), shown);
}

GameObject* SelectLevel::ArrowHint() const { return Child(nextButton.get(), kArrowHint); }

void SelectLevel::Start() {
  // The cursor is free and the game runs.
  if (Input* input = world().GetSystem<Input>()) {
    input->cursorLockState = CursorLockMode::None;
    input->cursorVisible = true;
  }
  world().time().timeScale = 1;

  // Unlock the reached missions. The stored count is read anew on each pass; indexes at
  // or past the last button or maxLevels are skipped, so the walk ends there — past both
  // bounds it would change nothing (and a count near the int range would never end).
  const PlayerPrefs& prefs = world().prefs();
  const int64_t buttons = levelButtons ? levelButtons->transform().childCount() : 0;
  const int64_t bound = std::min<int64_t>(GameConstantsLocal::maxLevels, buttons);
  for (int64_t index = 0; index < bound && index <= prefs.GetInt(ProfileKeys::UnlockedLevels); ++index) {
    GameObject* button = LevelButton(index);
    SetActive(Child(button, kUnlockedFace), true);
    SetActive(Child(button, kLockFace), false);
  }

  // The furthest reachable mission, capped at maxLevels (and, for a stored count below
  // zero, never below mission 1).
  const int64_t furthest = static_cast<int64_t>(prefs.GetInt(ProfileKeys::UnlockedLevels)) + 1;
  GameConstantsLocal::LevelNo = static_cast<int32_t>(std::clamp<int64_t>(furthest, 1, GameConstantsLocal::maxLevels));
  SetHighlight(GameConstantsLocal::LevelNo - 1, true);
  SetMissionStatement();  // no fade on entry
}

void SelectLevel::PlayButtonClick() {
  if (buttonClickSound) buttonClickSound->Play();
}

void SelectLevel::SetMissionStatement() {
  if (std::optional<std::string_view> statement = MissionStatementFor(GameConstantsLocal::LevelNo)) {
    missionStatementString = std::string(*statement);
  }
  if (missionStatement) {
    missionStatement->text = "Mission " + std::to_string(GameConstantsLocal::LevelNo) + "\n\n" + missionStatementString;
  }
}

// The operation takes any number a button passes: a locked button refuses presses by
// its own lock face, which lies over it.
void SelectLevel::OnClickLevelButton(int32_t Level) {
  PlayButtonClick();
  if (Level == GameConstantsLocal::LevelNo) {
    if (nextButton && !nextButton->activeSelf()) {
      nextButton->SetActive(true);
      return;
    }
    SetActive(ArrowHint(), true);
    StartSequence(WaitToDeactiveArrow());
    return;
  }
  SetHighlight(static_cast<int64_t>(GameConstantsLocal::LevelNo) - 1, false);
  GameConstantsLocal::LevelNo = Level;
  SetHighlight(static_cast<int64_t>(GameConstantsLocal::LevelNo) - 1, true);
  if (nextButton) nextButton->SetActive(true);
  // The arrow hint's timer, an earlier fade and a running loading sequence all end here
  // (a load already asked for goes on).
  StopAllSequences();
  StartSequence(SetMissionStatementText());
}

Sequence SelectLevel::SetMissionStatementText() {
  if (Animator* fade = missionStatement ? missionStatement->GetComponent<Animator>() : nullptr) {
    fade->SetTrigger(kFadeInTrigger);
  }
  co_await WaitForSeconds{kStatementFadeSeconds};
  SetMissionStatement();
}

Sequence SelectLevel::WaitToDeactiveArrow() {
  co_await WaitForSeconds{kArrowHintSeconds};
  SetActive(ArrowHint(), false);
}

void SelectLevel::OnClickSelect() {
  PlayButtonClick();
  StartSequence(LoadLevelLoadingProgress(world().sceneManager().GetActiveScene().buildIndex + 1));
}

void SelectLevel::OnClickBack() {
  if (AdsManager* ads = AdsManager::instance.get()) ads->ShowVideoNetworkAd();
  PlayButtonClick();
  world().sceneManager().LoadScene(world().sceneManager().GetActiveScene().buildIndex - 1);
}

Sequence SelectLevel::LoadLevelLoadingProgress(int32_t a) {
  SetActive(loadingPanel.get(), true);
  // Activated as soon as it has loaded.
  asyncOper = world().sceneManager().LoadSceneAsync(a);
  // The first check comes in this frame; the bar shows the progress as reported. Every
  // running sequence follows the newest load.
  while (!asyncOper->isDone) {
    if (loadingBar) loadingBar->SetFillAmount(asyncOper->progress);
    co_await NextFrame{};
  }
}

}  // namespace nf
