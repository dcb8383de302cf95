/*
 * Describes the match components to the type registry by name, so that scene data can fill their
 * fields and name their methods. Each type is registered under a string, and a callback then pairs
 * further strings with member pointers, fields first and methods after them. Private run state
 * stays out of the lists and is built up by the components themselves once the scene runs. The
 * compiler checks the member pointers but not the strings, so a misspelt or outdated name still
 * builds.
 */
#include "match/register_match_types.h"

#include "engine/audio/audio_source.h"
#include "engine/core/type_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/character_name.h"
#include "framework/crosshair.h"
#include "framework/third_person_controller.h"
#include "match/game_play.h"
#include "match/gun_panel.h"
#include "match/health_bar.h"
#include "match/minimap.h"
#include "match/mission_cursor.h"
#include "match/mission_start_event.h"
#include "match/tags.h"
#include "player/character_health.h"

namespace nf {

// The strings are the contract with the scene data, odd spellings included: FindVictomsAndEnemies,
// reviveBTN and waitToDisable have to stay as they are unless the data changes with them. Renaming
// a C++ member alone is harmless as long as its string is kept.
void RegisterMatchTypes(TypeRegistry& types) {
  // Fields in declaration order; asyncOper is run state and not scene data.
  types.Register<GamePlay>("GamePlay", [](TypeBuilder<GamePlay>& t) {
    // Several of these values are only starting points, because the set-up steps write over them.
    // Start zeroes levelReward and minimumKillsRequired and clears isEnd, and SetLevelDetails
    // derives timeCount, mins and seconds from levelTime. The scene's levelTime and
    // missionStatementString count only for a mission without a table row: mission 5 always gets
    // 190 seconds, mission 31 keeps what the scene holds. PlayInGameHorrorSounds is also started
    // by its string in OnClickObjectivePanelOk, so both places must change together. Methods that
    // return a Sequence, such as WaitForLevelClearedScreen, are listed just like plain ones. The
    // enemies_ list, outcomeDecided_ and failReason_ are run state and stay out.
    t.Field("fpsPlayer", &GamePlay::fpsPlayer)
        .Field("buttonClickSoundGP", &GamePlay::buttonClickSoundGP)
        .Field("objectiveSound", &GamePlay::objectiveSound)
        .Field("gameplaySound", &GamePlay::gameplaySound)
        .Field("missionCompleteSound", &GamePlay::missionCompleteSound)
        .Field("MissionFailedSound", &GamePlay::MissionFailedSound)
        .Field("inGameHorrorEffectGPAudioSource", &GamePlay::inGameHorrorEffectGPAudioSource)
        .Field("inGameHorrorEffectGPClips", &GamePlay::inGameHorrorEffectGPClips)
        .Field("UiCanvas", &GamePlay::UiCanvas)
        .Field("nextDestinationButton", &GamePlay::nextDestinationButton)
        .Field("headshotObject", &GamePlay::headshotObject)
        .Field("pausePanel", &GamePlay::pausePanel)
        .Field("objectivePanel", &GamePlay::objectivePanel)
        .Field("controlsPanel", &GamePlay::controlsPanel)
        .Field("levelClearedPanel", &GamePlay::levelClearedPanel)
        .Field("levelFailedPanel", &GamePlay::levelFailedPanel)
        .Field("selectGunPanel", &GamePlay::selectGunPanel)
        .Field("revivePanel", &GamePlay::revivePanel)
        .Field("reviveTimeAnim", &GamePlay::reviveTimeAnim)
        .Field("reviveLifeAnim", &GamePlay::reviveLifeAnim)
        .Field("objectiveNotFollowed", &GamePlay::objectiveNotFollowed)
        .Field("ratePanel", &GamePlay::ratePanel)
        .Field("nextButton", &GamePlay::nextButton)
        .Field("reviveBTN", &GamePlay::reviveBTN)
        .Field("mapAssets", &GamePlay::mapAssets)
        .Field("videoPanel", &GamePlay::videoPanel)
        .Field("playerHealthBar", &GamePlay::playerHealthBar)
        .Field("playerMaxHitPoints", &GamePlay::playerMaxHitPoints)
        .Field("levelTime", &GamePlay::levelTime)
        .Field("timeCount", &GamePlay::timeCount)
        .Field("mins", &GamePlay::mins)
        .Field("seconds", &GamePlay::seconds)
        .Field("slowMotionFarValue", &GamePlay::slowMotionFarValue)
        .Field("TimeText", &GamePlay::TimeText)
        .Field("missionNo", &GamePlay::missionNo)
        .Field("missionStatement", &GamePlay::missionStatement)
        .Field("missionStatementPaused", &GamePlay::missionStatementPaused)
        .Field("cashEarnStatement", &GamePlay::cashEarnStatement)
        .Field("reviveStatement", &GamePlay::reviveStatement)
        .Field("killsText", &GamePlay::killsText)
        .Field("revive", &GamePlay::revive)
        .Field("isEnd", &GamePlay::isEnd)
        .Field("knifeEnable", &GamePlay::knifeEnable)
        .Field("level19Check", &GamePlay::level19Check)
        .Field("level11CRCheck", &GamePlay::level11CRCheck)
        .Field("activeHelicopterOnce", &GamePlay::activeHelicopterOnce)
        .Field("levelReward", &GamePlay::levelReward)
        .Field("minimumKillsRequired", &GamePlay::minimumKillsRequired)
        .Field("selectedWeaponIndex", &GamePlay::selectedWeaponIndex)
        .Field("gunsName", &GamePlay::gunsName)
        .Field("newEnemiesImages", &GamePlay::newEnemiesImages)
        .Field("voiceOverAudioClips", &GamePlay::voiceOverAudioClips)
        .Field("missionStatementTyper", &GamePlay::missionStatementTyper)
        .Field("missionStatementString", &GamePlay::missionStatementString)
        .Field("revivePrice", &GamePlay::revivePrice)
        .Field("crosshair", &GamePlay::crosshair)
        .Field("containerMaterial", &GamePlay::containerMaterial)
        .Field("floorMaterial", &GamePlay::floorMaterial)
        .Field("hurdleMaterial", &GamePlay::hurdleMaterial)
        .Field("roadMaterial", &GamePlay::roadMaterial)
        .Field("roadPathMaterial", &GamePlay::roadPathMaterial)
        .Field("streetHouseMaterial", &GamePlay::streetHouseMaterial)
        .Field("zoneTextures", &GamePlay::zoneTextures)
        .Field("disableObjects", &GamePlay::disableObjects)
        .Field("disableImages", &GamePlay::disableImages)
        .Field("player", &GamePlay::player)
        .Field("levelManager", &GamePlay::levelManager)
        .Field("positionManager", &GamePlay::positionManager)
        .Field("mainCamera", &GamePlay::mainCamera)
        .Field("cameraPathManager", &GamePlay::cameraPathManager)
        .Field("indicatorRotate", &GamePlay::indicatorRotate)
        .Field("indicatorImage", &GamePlay::indicatorImage)
        .Field("indicatorHelperRoot", &GamePlay::indicatorHelperRoot)
        .Field("indicatorHelper", &GamePlay::indicatorHelper)
        .Field("indicatorVisibleTime", &GamePlay::indicatorVisibleTime)
        .Field("indicatorAlpha", &GamePlay::indicatorAlpha)
        .Field("indicatorLastPos", &GamePlay::indicatorLastPos)
        .Field("enemy", &GamePlay::enemy)
        .Field("cameraTransform", &GamePlay::cameraTransform)
        .Field("loadingPanel", &GamePlay::loadingPanel)
        .Field("loadingBar", &GamePlay::loadingBar)
        .Field("menuSound", &GamePlay::menuSound)
        .Field("videoCheck", &GamePlay::videoCheck)
        .Field("randomWeather", &GamePlay::randomWeather)
        .Field("currentWeather", &GamePlay::currentWeather)
        .Method("SetLevelDetails", &GamePlay::SetLevelDetails)
        .Method("SetAnalytics", &GamePlay::SetAnalytics)
        .Method("FindVictomsAndEnemies", &GamePlay::FindVictomsAndEnemies)
        .Method("OnClickObjectivePanelOk", &GamePlay::OnClickObjectivePanelOk)
        .Method("WaitToEndCameraPathMovement", &GamePlay::WaitToEndCameraPathMovement)
        .Method("OnClickSkipVideo", &GamePlay::OnClickSkipVideo)
        .Method("SetZoneTextures", &GamePlay::SetZoneTextures)
        .Method("SetSkyWRTMode", &GamePlay::SetSkyWRTMode)
        .Method("SetRandomWeatherEnviro", &GamePlay::SetRandomWeatherEnviro)
        .Method("OnClickModeButton", &GamePlay::OnClickModeButton)
        .Method("LevelCompleteCheck", &GamePlay::LevelCompleteCheck)
        .Method("WaitForLevelClearedScreen", &GamePlay::WaitForLevelClearedScreen)
        .Method("LevelCleared", &GamePlay::LevelCleared)
        .Method("UnlockLevels", &GamePlay::UnlockLevels)
        .Method("SetAnalyticsLevelEnd", &GamePlay::SetAnalyticsLevelEnd)
        .Method("WaitForLevelFailedScreen", &GamePlay::WaitForLevelFailedScreen)
        .Method("ShowFailedPanel", &GamePlay::ShowFailedPanel)
        .Method("OnClickReviveButton", &GamePlay::OnClickReviveButton)
        .Method("GiveRewardedVideoReward", &GamePlay::GiveRewardedVideoReward)
        .Method("VideoNotAvailable", &GamePlay::VideoNotAvailable)
        .Method("LevelFailed", &GamePlay::LevelFailed)
        .Method("ShowRevivePanel", &GamePlay::ShowRevivePanel)
        .Method("OnCompleteReviveAnim", &GamePlay::OnCompleteReviveAnim)
        .Method("waitToDisable", &GamePlay::waitToDisable)
        .Method("ScrollSound", &GamePlay::ScrollSound)
        .Method("PlayerDamageIndicatorUpdate", &GamePlay::PlayerDamageIndicatorUpdate)
        .Method("HeadshotAnim", &GamePlay::HeadshotAnim)
        .Method("AddHeadShotReward", &GamePlay::AddHeadShotReward)
        .Method("DisableObjectOnSlowMotionBullet", &GamePlay::DisableObjectOnSlowMotionBullet)
        .Method("EnableObjectOnSlowMotionBullet", &GamePlay::EnableObjectOnSlowMotionBullet)
        .Method("EnableObjectOnSlowMotionBulletWaiter", &GamePlay::EnableObjectOnSlowMotionBulletWaiter)
        .Method("PlayInGameHorrorSounds", &GamePlay::PlayInGameHorrorSounds)
        .Method("PlayButtonClick", &GamePlay::PlayButtonClick)
        .Method("OnClickPause", &GamePlay::OnClickPause)
        .Method("OnClickResume", &GamePlay::OnClickResume)
        .Method("OnClickRestart", &GamePlay::OnClickRestart)
        .Method("OnClickSkip", &GamePlay::OnClickSkip)
        .Method("OnClickExit", &GamePlay::OnClickExit)
        .Method("OnClickNextLevel", &GamePlay::OnClickNextLevel)
        .Method("OnClickUpgrade", &GamePlay::OnClickUpgrade)
        .Method("OnClickGunButton", &GamePlay::OnClickGunButton)
        .Method("GunsLockHandler", &GamePlay::GunsLockHandler)
        .Method("CallRatePanel", &GamePlay::CallRatePanel)
        .Method("OnClickRate", &GamePlay::OnClickRate)
        .Method("OnClickRateCross", &GamePlay::OnClickRateCross)
        .Method("LoadLevelLoadingProgress", &GamePlay::LoadLevelLoadingProgress);
  });
  // Has no callback because there is nothing to fill in: its stored key bindings are private, and
  // it finds GamePlay with GetComponent on its own object. Placed on an object without a GamePlay,
  // it keeps the cursor free and never pauses.
  types.Register<MissionCursor>("MissionCursor");
  // Start is not listed as a method: it is an override of the component's start step, and the same
  // goes for Update and OnDisable in the other types here.
  types.Register<MissionStartEvent>("MissionStartEvent", [](TypeBuilder<MissionStartEvent>& t) {
    // The order of the entries in the scene data matters, since Start calls them front to back. An
    // empty list is valid and calls nothing.
    t.Field("onMissionStart", &MissionStartEvent::onMissionStart);
  });
  // Only the public settings are listed. The tagged objects, the blips, the marker and the refresh
  // time are built at run time; the refresh time begins at 0, so the first Update already searches
  // for tagged objects.
  types.Register<Minimap>("Minimap", [](TypeBuilder<Minimap>& t) {
    // Changes to these fields during play do not all take effect alike. Update reads target,
    // blipTag and range every frame, though a new tag can wait up to a second for the next search.
    // The sizes and colours are used only when an image is made: a blipSize of 10 gives a marker 8
    // wide and 14 high, which keeps that size afterwards. With range 40 on a map 200 pixels high,
    // an enemy 20 metres straight ahead appears 50 pixels above the centre, and a range of 0 or
    // less shows no blips.
    t.Field("target", &Minimap::target)
        .Field("blipTag", &Minimap::blipTag)
        .Field("range", &Minimap::range)
        .Field("blipSize", &Minimap::blipSize)
        .Field("blipColor", &Minimap::blipColor)
        .Field("targetColor", &Minimap::targetColor);
  });
  // Unlike the other small components here, this one lists methods as well as a field, so its
  // actions can be named from scene data.
  types.Register<GunPanel>("GunPanel", [](TypeBuilder<GunPanel>& t) {
    // Field and Method can be chained in one statement because each call hands back the builder.
    t.Field("game", &GunPanel::game).Method("Choose", &GunPanel::Choose).Method("Close", &GunPanel::Close);
  });
  // Field names keep the capitals and underscores of the class, so the mixed styles below are
  // deliberate parts of the strings.
  types.Register<HealthBar>("HealthBar", [](TypeBuilder<HealthBar>& t) {
    // The three _cached fields are registered along with the settings, so they are reachable by
    // name too, whereas GamePlay's asyncOper is left out as run state. Keep that difference in
    // mind when adding another field that only holds a value found during play.
    t.Field("Target", &HealthBar::Target)
        .Field("Value", &HealthBar::Value)
        .Field("HideWhenDead", &HealthBar::HideWhenDead)
        .Field("HideWhenNone", &HealthBar::HideWhenNone)
        .Field("BackgroundRect", &HealthBar::BackgroundRect)
        .Field("FillRect", &HealthBar::FillRect)
        .Field("playerHealthImage", &HealthBar::playerHealthImage)
        .Field("ReviveBtn", &HealthBar::ReviveBtn)
        .Field("Name", &HealthBar::Name)
        .Field("_cachedTarget", &HealthBar::_cachedTarget)
        .Field("_cachedCharacterHealth", &HealthBar::_cachedCharacterHealth)
        .Field("_cachedCharacterName", &HealthBar::_cachedCharacterName);
  });
  // Registered by name alone, so none of its members can be reached through this registration; a
  // field that the scene should fill would need a callback like those above.
  types.Register<Tags>("Tags");
}

}  // namespace nf
