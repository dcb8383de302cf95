// MainMenuLocal: the controller of the main menu (build index 1), the hub the splash leads
// to and a mission's Exit returns to. Play opens the level selection; the settings panel
// holds the master-volume slider, stored on every change and applied on every start of the
// menu; Rate, More games and Privacy policy open their links; Exit quits. Every button
// handler but the privacy-policy link starts with the click.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace nf {

class AudioSource;
class Slider;

class MainMenuLocal final : public Behaviour {
 public:
  Ref<AudioSource> buttonClickSound;  // played by PlayButtonClick
  Ref<GameObject> settingPanel;       // the settings panel
  Ref<Slider> volumeSlider;           // the master volume, 0 to 1
  std::vector<Ref<GameObject>> ios;      // shown only on an iPhone
  std::vector<Ref<GameObject>> android;  // shown on every other platform

  void Start() override;
  void PlayButtonClick();
  void OnClickPlay();
  void OnClickSetting();
  void OnClickSettingBack();
  void OnSliderVolumeChange();
  void OnClickRate();
  void OnClickMoreGames();
  void OnClickPrivacyPolicy();
  void OnClickExit();
};

}  // namespace nf
