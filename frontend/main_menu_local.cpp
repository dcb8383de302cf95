#include "frontend/main_menu_local.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/slider.h"
#include "frontend/links.h"
#include "services/analytics/analytics_events.h"
#include "state/profile_keys.h"

namespace nf {

namespace {

void SetAllActive(const std::vector<Ref<GameObject>>& objects, bool active) {
  for (const Ref<GameObject>& object : objects) {
    if (object) object->SetActive(active);
  }
}

void SetMasterVolume(World& world, float volume) {
  if (AudioSystem* audio = world.GetSystem<AudioSystem>()) audio->SetMasterVolume(volume);
}

}  // namespace

void MainMenuLocal::Start() {
  // Which platform's objects show.
  const bool iPhone = world().application().platform == RuntimePlatform::IPhonePlayer;
  SetAllActive(ios, iPhone);
  SetAllActive(android, !iPhone);
  // The cursor is free and the game runs.
  if (Input* input = world().GetSystem<Input>()) {
    input->cursorLockState = CursorLockMode::None;
    input->cursorVisible = true;
  }
  world().time().timeScale = 1;
  // The stored volume on the slider, then the slider's value as the master volume (the
  // slider keeps a stored value within its range).
  const float stored = world().prefs().GetFloat(ProfileKeys::Volume, ProfileKeys::VolumeDefault);
  if (volumeSlider) {
    volumeSlider->SetValueWithoutNotify(stored);
    SetMasterVolume(world(), volumeSlider->value());
  } else {
    log().Error("MainMenuLocal on " + gameObject().path() + ": volumeSlider names no slider; the stored volume applies");
    SetMasterVolume(world(), stored);
  }
  LogAnalyticsEvent(world(), kMainMenuSceneEvent);
}

void MainMenuLocal::PlayButtonClick() {
  if (buttonClickSound) buttonClickSound->Play();
}

void MainMenuLocal::OnClickPlay() {
  PlayButtonClick();
  world().sceneManager().LoadScene(world().sceneManager().GetActiveScene().buildIndex + 1);
}

void MainMenuLocal::OnClickSetting() {
  PlayButtonClick();
  if (settingPanel) settingPanel->SetActive(true);
}

void MainMenuLocal::OnClickSettingBack() {
  PlayButtonClick();
  if (settingPanel) settingPanel->SetActive(false);
}

// Every change is stored at once: there is no apply or cancel.
void MainMenuLocal::OnSliderVolumeChange() {
  if (!volumeSlider) return;
  const float volume = volumeSlider->value();
  world().prefs().SetFloat(ProfileKeys::Volume, volume);
  SetMasterVolume(world(), volume);
}

void MainMenuLocal::OnClickRate() {
  PlayButtonClick();
  // Stored before the link opens, so it holds even if the store cannot be reached.
  world().prefs().SetInt(ProfileKeys::ClickRateUS, 1);
  OpenStorePage(world());
}

void MainMenuLocal::OnClickMoreGames() {
  PlayButtonClick();
  OpenPublisherPage(world());
}

void MainMenuLocal::OnClickPrivacyPolicy() { OpenPrivacyPolicy(world()); }

void MainMenuLocal::OnClickExit() {
  PlayButtonClick();
  world().application().Quit();
}

}  // namespace nf
