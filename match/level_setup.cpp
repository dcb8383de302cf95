// GamePlay, level set-up and the intro: the creation step places the player and switches
// the level on, the start step applies the level's row and shows the objective, OK flies
// the intro path and its end (or the skip button) hands the controls to the player.
#include <string>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/cinematic/camera_path.h"
#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/text.h"
#include "framework/ai_aim.h"
#include "framework/character_inventory.h"
#include "framework/crosshair.h"
#include "framework/third_person_camera.h"
#include "framework/third_person_controller.h"
#include "enemies/ai_behaviour.h"
#include "match/camera_far_clip.h"
#include "match/countdown_format.h"
#include "match/game_play.h"
#include "match/level_table.h"
#include "player/character_health.h"
#include "services/analytics/analytics_events.h"
#include "state/game_constants_local.h"
#include "state/profile_keys.h"

namespace nf {

namespace {

constexpr float kIntroFarClip = 1;      // metres the player's camera sees during the intro
constexpr float kPlayFarClip = 125;     // metres it sees once the player has the controls
constexpr float kIntroEndMargin = 0.5f; // seconds after the path's flight before the hand-over
constexpr float kHorrorFirstDelay = 3;  // seconds from OK to the first horror effect
constexpr float kHorrorInterval = 15;   // seconds between horror effects

}  // namespace

GameObject* GamePlay::CurrentLevelChild(const Ref<GameObject>& holder, const char* holderName) const {
  const int32_t index = GameConstantsLocal::LevelNo - 1;
  Transform* child = holder ? holder->transform().GetChild(index) : nullptr;
  if (!child) {
    log().Error("GamePlay on " + gameObject().path() + ": " + holderName + " has no child " + std::to_string(index) +
                " for mission " + std::to_string(GameConstantsLocal::LevelNo));
    return nullptr;
  }
  return &child->gameObject();
}

void GamePlay::SetCrosshairEnabled(bool enabled) {
  if (crosshair) crosshair->SetEnabled(enabled);
}

void GamePlay::SetPlayerViewFarClip(float metres) {
  if (!crosshair || !SetFarClipDistance(crosshair->gameObject(), metres)) {
    log().Error("GamePlay on " + gameObject().path() + ": the crosshair's object carries no camera to limit");
  }
}

void GamePlay::ShowCountdown(float timeLeft) {
  const CountdownParts parts = SplitCountdown(timeLeft);
  mins = parts.mins;
  seconds = parts.seconds;
  if (TimeText) TimeText->text = FormatCountdown(mins, seconds);
}

// ---- creation step ----

void GamePlay::Awake() {
  // 1. The menu music kept alive by the splash pauses while the mission plays.
  if (GameObject* music = world().Find("MenuSound")) menuSound = music->GetComponent<AudioSource>();
  if (menuSound) menuSound->Pause();
  // 2. The player stands at the level's spawn point.
  GameObject* spawn = CurrentLevelChild(positionManager, "positionManager");
  if (spawn && player) {
    player->transform().SetPosition(spawn->transform().position());
    player->transform().SetRotation(spawn->transform().rotation());
  }
  // 3. The view looks the way the spawn point faces.
  if (spawn && mainCamera) {
    if (auto* rig = mainCamera->GetComponent<ThirdPersonCamera>()) rig->Horizontal = spawn->transform().eulerAngles().y;
  }
  // 4. The level's objects.
  if (GameObject* level = CurrentLevelChild(levelManager, "levelManager")) level->SetActive(true);
  // 5. The level's intro path; its holder stays inactive until OK.
  if (GameObject* path = CurrentLevelChild(cameraPathManager, "cameraPathManager")) path->SetActive(true);
  // 6. The gun chosen in the armory.
  const int slot = world().prefs().GetInt(ProfileKeys::SelectedVehicle);
  auto* inventory = fpsPlayer ? fpsPlayer->GetComponent<CharacterInventory>() : nullptr;
  if (inventory && slot >= 0 && static_cast<size_t>(slot) < inventory->Weapons.size()) {
    fpsPlayer->InputEquip(inventory->Weapons[static_cast<size_t>(slot)]);
  } else {
    log().Error("GamePlay on " + gameObject().path() + ": stored \"SelectedVehicle\" " + std::to_string(slot) +
                " is not a slot of the player's CharacterInventory");
  }
  // 7. Frozen until the objective is confirmed.
  time().timeScale = 0;
}

// ---- start step ----

void GamePlay::Start() {
  // 1.
  time().targetFrameRate = 60;
  // 2. The session's counters and flags start over with every mission scene.
  GameConstantsLocal::enemiesKilledCount = 0;
  GameConstantsLocal::enemiesToBeKilled = 0;
  GameConstantsLocal::ApplyDamage = true;
  GameConstantsLocal::LevelCleared = false;
  GameConstantsLocal::PlayerKilled = false;
  GameConstantsLocal::AllyKilled = false;
  GameConstantsLocal::CivilianReleased = false;
  GameConstantsLocal::CivilianKilled = false;
  GameConstantsLocal::enemiesToBeKilledLastPoint = 0;
  // 3.
  levelReward = 0;
  minimumKillsRequired = 0;
  isEnd = false;
  // 4.
  SetLevelDetails();
  // 5. The countdown label starts white, without its warning.
  if (TimeText) {
    if (auto* animator = TimeText->GetComponent<Animator>()) animator->SetBool("Start", false);
    TimeText->color = Color{1, 1, 1, 1};
  }
  // 6.
  SetAnalytics();
}

void GamePlay::SetLevelDetails() {
  // 1. The level's row; a mission outside the table applies none.
  if (const std::optional<LevelRow> row = FindLevelRow(GameConstantsLocal::LevelNo)) {
    levelReward = row->reward;
    levelTime = row->countdownSeconds;
    missionStatementString = std::string(row->objective);
    if (auto* health = fpsPlayer ? fpsPlayer->GetComponent<CharacterHealth>() : nullptr) {
      health->Health = row->playerHealth;
      health->MaxHealth = row->playerHealth;
    }
  }
  // 2.
  timeCount = levelTime;
  ShowCountdown(levelTime);
  // 3.
  if (objectivePanel) objectivePanel->SetActive(true);
  // 4.
  if (missionNo) missionNo->text = "Mission  " + std::to_string(GameConstantsLocal::LevelNo);
  // 5.
  if (missionStatementTyper) missionStatementTyper->text = missionStatementString;
  // 6.
  if (missionStatementPaused) missionStatementPaused->text = "Objective\n" + missionStatementString;
  // 7.
  FindVictomsAndEnemies();
  // 8.
  SetCrosshairEnabled(false);
}

void GamePlay::SetAnalytics() {
  LogAnalyticsEvent(world(), StartLevelEventName(GameConstantsLocal::LevelNo));
}

void GamePlay::FindVictomsAndEnemies() {
  // Every enemy active now: the current level's and any placed outside the holders.
  enemies_.clear();
  for (AIBehaviour* enemy : world().FindObjectsOfType<AIBehaviour>()) enemies_.emplace_back(enemy);
  GameConstantsLocal::enemiesToBeKilled = static_cast<int32_t>(enemies_.size());
}

// ---- the intro ----

void GamePlay::OnClickObjectivePanelOk() {
  // 1.
  PlayButtonClick();
  // 2. The current level's path starts flying its own camera.
  if (cameraPathManager) cameraPathManager->SetActive(true);
  // 3. The player's camera draws almost nothing meanwhile.
  SetPlayerViewFarClip(kIntroFarClip);
  // 4. The minimap hides.
  if (mapAssets) mapAssets->transform().SetLocalScale(Vector3{0, 0, 0});
  // 5.
  if (controlsPanel) controlsPanel->SetActive(false);
  // 6.
  time().timeScale = 1;
  // 7.
  if (objectivePanel) objectivePanel->SetActive(false);
  if (videoPanel) videoPanel->SetActive(true);
  // 8.
  StartSequence(WaitToEndCameraPathMovement());
  // 9.
  if (gameplaySound) gameplaySound->Play();
  // 10. For the life of the scene; each call after the mission's end does nothing.
  InvokeRepeating("PlayInGameHorrorSounds", kHorrorFirstDelay, kHorrorInterval);
}

Sequence GamePlay::WaitToEndCameraPathMovement() {
  // 1. The flight's configured time plus a margin, in scaled time.
  float playTime = 0;
  if (GameObject* path = CurrentLevelChild(cameraPathManager, "cameraPathManager")) {
    if (const auto* flight = path->GetComponent<CameraPath>()) {
      playTime = flight->PlayTime();
    } else {
      log().Error("GamePlay on " + gameObject().path() + ": " + path->path() +
                  " has no CameraPath; the intro ends after its margin");
    }
  }
  co_await WaitForSeconds{playTime + kIntroEndMargin};
  // 2. Also after a skip: the hand-over steps run once more.
  OnClickSkipVideo();
}

void GamePlay::OnClickSkipVideo() {
  // The player's camera sees the level again.
  SetPlayerViewFarClip(kPlayFarClip);
  // The intro path stops flying and its skip button goes.
  if (cameraPathManager) cameraPathManager->SetActive(false);
  if (videoPanel) videoPanel->SetActive(false);
  // The intro's repeat after a skip can come after the mission's end: an ended mission
  // shows its controls, minimap and crosshair no more and stays ended, with no second check.
  if (outcomeDecided_) return;
  // The minimap, the controls and the crosshair come back.
  if (mapAssets) mapAssets->transform().SetLocalScale(Vector3{1, 1, 1});
  if (controlsPanel) controlsPanel->SetActive(true);
  SetCrosshairEnabled(true);
  // The player aims by hand from now on.
  if (fpsPlayer) {
    if (auto* aim = fpsPlayer->GetComponent<AIAim>()) aim->SetEnabled(false);
  }
  // The mission runs.
  isEnd = false;
}

// ---- stubs kept for the scene's bindings ----

void GamePlay::SetZoneTextures(int32_t /*zoneIndex*/) {}

void GamePlay::SetSkyWRTMode() {}

void GamePlay::SetRandomWeatherEnviro() {
  randomWeather = random().Range(0, 5);
  if (randomWeather == currentWeather) {
    SetRandomWeatherEnviro();
  } else {
    currentWeather = randomWeather;
  }
  log().Info("SetRandomWeatherEnviro : " + std::to_string(randomWeather) +
             " Current Weather : " + std::to_string(currentWeather));
}

void GamePlay::OnClickModeButton(int32_t /*mode*/) { PlayButtonClick(); }

}  // namespace nf
