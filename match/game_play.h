// GamePlay: the mission controller, one per mission scene. It sets the selected level up
// (spawn point, level objects, intro path, gun, level row, kill target), runs the
// countdown and decides the outcome, handles revive videos and failure, gives combat
// feedback and answers the scene's buttons. The engine calls its hooks; buttons, the ad
// service and the player's health call the rest.
//
// Its operations are spread over one file per concern: level_setup.cpp (creation, start,
// the intro), match_loop.cpp (countdown and outcome), revive_and_failure.cpp,
// combat_feedback.cpp and in_match_menus.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip_ref.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/material_ref.h"
#include "match/zone_textures.h"
#include "player/attacker_indicator.h"
#include "services/rewarded_video_listener.h"

namespace nf {

class AIBehaviour;
class AudioSource;
class Crosshair;
class Image;
class RectTransform;
class Text;
class ThirdPersonController;
struct AsyncOperation;

class GamePlay final : public Behaviour, public MissionRewardedVideoListener, public AttackerIndicator {
 public:
  // ---- scene: the player, sounds and panels ----
  Ref<ThirdPersonController> fpsPlayer;       // the player's controller; its object carries the player's health, inventory and aim assist
  Ref<AudioSource> buttonClickSoundGP;        // click of the mission's buttons
  Ref<AudioSource> objectiveSound;            // not used
  Ref<AudioSource> gameplaySound;             // the mission music
  Ref<AudioSource> missionCompleteSound;      // played when the cleared panel shows
  Ref<AudioSource> MissionFailedSound;        // played when the failed panel shows
  Ref<AudioSource> inGameHorrorEffectGPAudioSource;  // plays the random horror effects
  std::vector<AudioClipRef> inGameHorrorEffectGPClips;  // the horror effects; at least one
  Ref<GameObject> UiCanvas;                   // screen UI root; parent of the headshot pop-up
  Ref<GameObject> nextDestinationButton;      // not used
  Ref<GameObject> headshotObject;             // template of the headshot pop-up
  Ref<GameObject> pausePanel;                 // the pause menu
  Ref<GameObject> objectivePanel;             // the objective panel shown before play
  Ref<GameObject> controlsPanel;              // the on-screen controls
  Ref<GameObject> levelClearedPanel;          // the cleared panel
  Ref<GameObject> levelFailedPanel;           // the failed panel
  Ref<GameObject> selectGunPanel;             // the in-mission gun panel
  Ref<GameObject> revivePanel;                // the revive offer
  Ref<GameObject> reviveTimeAnim;             // the revive offer's animation for a time-out
  Ref<GameObject> reviveLifeAnim;             // the revive offer's animation for lost health
  Ref<GameObject> objectiveNotFollowed;       // not used
  Ref<GameObject> ratePanel;                  // the rate-this-app panel
  Ref<GameObject> nextButton;                 // the cleared panel's next-mission button
  Ref<GameObject> reviveBTN;                  // not used
  Ref<GameObject> mapAssets;                  // the minimap display
  Ref<GameObject> videoPanel;                 // shown during the intro flight, with its skip button
  Ref<Image> playerHealthBar;                 // not used (the health bar drives the player's bar)
  float playerMaxHitPoints = 0;               // not used

  // ---- state: the countdown ----
  float levelTime = 0;           // the level's countdown, seconds
  float timeCount = 0;           // time left, seconds; the mission fails at ≤ 0
  float mins = 0;                // whole minutes of the time left, for display
  float seconds = 0;             // the time left modulo 60, for display
  float slowMotionFarValue = 0;  // far clip distance saved by the bullet view, metres

  // ---- scene: texts ----
  Ref<Text> TimeText;                // the countdown label; its object's animator has the bool "Start"
  Ref<Text> missionNo;               // the objective panel's mission number
  Ref<Text> missionStatement;        // not used
  Ref<Text> missionStatementPaused;  // the objective in the pause menu
  Ref<Text> cashEarnStatement;       // the cleared panel's reward line
  Ref<Text> reviveStatement;         // the revive offer's text, also the video-not-available notice
  Ref<Text> killsText;               // the kills label
  Ref<Text> failReasonText;          // the failed panel's line saying why: "Time is up" or "You were killed"

  // ---- state: flags and the level row ----
  bool revive = false;               // a revive is in progress; cleared by the reward and the refusal
  bool isEnd = true;                 // the mission is not running (before the start step, and after its end)
  bool knifeEnable = false;          // not used
  bool level19Check = false;         // not used
  bool level11CRCheck = false;       // not used
  bool activeHelicopterOnce = true;  // not used
  int32_t levelReward = 0;           // the level's cash reward
  int32_t minimumKillsRequired = 0;  // set to 0 at start; not used otherwise
  int32_t selectedWeaponIndex = 0;   // marks the current gun in the gun panel; never set
  std::vector<std::string> gunsName;  // owned-flag keys of the gun panel's guns, in panel order
  std::vector<Ref<GameObject>> newEnemiesImages;  // not used
  std::vector<AudioClipRef> voiceOverAudioClips;  // not used
  Ref<Text> missionStatementTyper;   // the objective panel's objective text
  std::string missionStatementString;  // the level's objective text
  int32_t revivePrice = 0;           // not used
  Ref<Crosshair> crosshair;          // the crosshair; its object also carries the player's camera

  // ---- scene: the zone texture swap (never applied) ----
  MaterialRef containerMaterial;
  MaterialRef floorMaterial;
  MaterialRef hurdleMaterial;
  MaterialRef roadMaterial;
  MaterialRef roadPathMaterial;
  MaterialRef streetHouseMaterial;
  std::vector<ZoneTextures> zoneTextures;  // material sets per zone

  // ---- scene: combat feedback and the level holders ----
  std::vector<Ref<GameObject>> disableObjects;  // hidden during the bullet view
  std::vector<Ref<Image>> disableImages;        // disabled during the bullet view
  Ref<GameObject> player;             // the player's root object
  Ref<GameObject> levelManager;       // child i: the objects of mission i + 1
  Ref<GameObject> positionManager;    // child i: the spawn point of mission i + 1
  Ref<GameObject> mainCamera;         // the camera rig carrying ThirdPersonCamera
  Ref<GameObject> cameraPathManager;  // child i: the intro camera path of mission i + 1
  Ref<RectTransform> indicatorRotate;  // the damage-direction arrow, turned on screen
  Ref<Image> indicatorImage;           // the arrow's image, faded by alpha
  Ref<GameObject> indicatorHelperRoot;  // follows the player with the view's rotation
  Ref<GameObject> indicatorHelper;      // child of the root; turned toward the attacker
  float indicatorVisibleTime = 1.5f;  // seconds the arrow shows after a hit, > 0
  float indicatorAlpha = 0;           // seconds of display left, also the arrow's alpha (above 1: opaque)
  Vector3 indicatorLastPos{0};        // not used
  Ref<GameObject> enemy;              // state: the last attacker of the player
  Ref<GameObject> cameraTransform;    // the camera whose far clip the bullet view changes; the arrow's reference rotation

  // ---- the loading screen ----
  Ref<GameObject> loadingPanel;               // shown while a scene loads behind it
  Ref<Image> loadingBar;                      // its fill follows the load's progress
  std::shared_ptr<AsyncOperation> asyncOper;  // state: the load in progress, or none
  Ref<AudioSource> menuSound;                 // state: the menu music, found by name at creation
  bool videoCheck = false;                    // state: a rewarded video was asked for and not yet refused
  int32_t randomWeather = 0;                  // state: the weather stub's last draw, 0 … 4
  int32_t currentWeather = 0;                 // state: the weather stub's current weather

  // ---- level set-up and the intro ----
  void Awake() override;  // the creation step
  void Start() override;  // the start step
  void SetLevelDetails();
  void SetAnalytics();
  void FindVictomsAndEnemies();
  // The mission's enemies as the level's set-up found them, in scene order; an enemy
  // removed since reads as null.
  const std::vector<Ref<AIBehaviour>>& enemies() const { return enemies_; }
  void OnClickObjectivePanelOk();
  Sequence WaitToEndCameraPathMovement();
  void OnClickSkipVideo();
  void SetZoneTextures(int32_t zoneIndex);
  void SetSkyWRTMode();
  void SetRandomWeatherEnviro();
  void OnClickModeButton(int32_t mode);

  // ---- the match loop and the outcome ----
  void Update() override;  // the frame step
  void LevelCompleteCheck();
  Sequence WaitForLevelClearedScreen();
  void LevelCleared();
  void UnlockLevels();
  void SetAnalyticsLevelEnd();
  // Why the mission failed: "time", "killed", or "" while it has not failed.
  std::string_view failReason() const;
  // The countdown label as shown.
  std::string countdownText() const;

  // ---- revive and failure ----
  Sequence WaitForLevelFailedScreen();
  void ShowFailedPanel() override;
  void OnClickReviveButton();
  void GiveRewardedVideoReward() override;
  void VideoNotAvailable() override;
  void LevelFailed();
  void ShowRevivePanel();
  void OnCompleteReviveAnim();
  Sequence waitToDisable();
  void ScrollSound();

  // ---- combat feedback ----
  // The player was hit by `attacker` (called by the player's health).
  void SetEnemyDisplayIndicator(GameObject& attacker) override;
  void PlayerDamageIndicatorUpdate();
  void HeadshotAnim();
  void AddHeadShotReward();
  void DisableObjectOnSlowMotionBullet();
  void EnableObjectOnSlowMotionBullet();
  Sequence EnableObjectOnSlowMotionBulletWaiter();
  void PlayInGameHorrorSounds();

  // ---- in-mission menus ----
  void PlayButtonClick();
  void OnClickPause();
  void OnClickResume();
  void OnClickRestart();
  void OnClickSkip();
  void OnClickExit();
  void OnClickNextLevel();
  void OnClickUpgrade();
  void OnClickGunButton();
  void GunsLockHandler();
  void CallRatePanel();
  void OnClickRate();
  void OnClickRateCross();
  Sequence LoadLevelLoadingProgress(int32_t sceneIndex);

 private:
  // Child `LevelNo` − 1 of `holder`; an error line naming the holder when there is none.
  GameObject* CurrentLevelChild(const Ref<GameObject>& holder, const char* holderName) const;
  // Writes `timeLeft` on TimeText in the countdown format, keeping mins and seconds.
  void ShowCountdown(float timeLeft);
  void SetCrosshairEnabled(bool enabled);
  void SetPlayerViewFarClip(float metres);
  void UnPauseMenuSound();
  void ShowAlternateAd();

  // The outcome check has decided this mission (cleared or failed). Unlike isEnd, which
  // the intro's end sets back to false, nothing clears it: the intro's delayed repeat of
  // its end steps cannot re-open a mission that has ended.
  bool outcomeDecided_ = false;
  std::vector<Ref<AIBehaviour>> enemies_;
  enum class FailReason { None, Time, Killed };
  FailReason failReason_ = FailReason::None;
};

}  // namespace nf
