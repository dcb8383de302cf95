// SelectLevel: the controller of the level selection (build index 2). It unlocks the
// buttons of the missions the player has reached, selects the furthest one, shows the
// selected mission's statement (fading it in on a change) and hands the selection on to
// the armory behind the loading screen, or goes back to the main menu after a video ad.
// The selection itself is GameConstantsLocal::LevelNo, read by the armory and the mission.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"

namespace nf {

class AudioSource;
class Image;
class Text;
struct AsyncOperation;

class SelectLevel final : public Behaviour {
 public:
  Ref<AudioSource> buttonClickSound;  // played on every button press of the scene
  // Child i is the button of mission i + 1; its child 0 is the unlocked face (whose
  // child 0 is the selection highlight), its child 1 the lock face.
  Ref<GameObject> levelButtons;
  Ref<GameObject> nextButton;         // leads on to the armory; its child 0 is the arrow hint
  Ref<Text> missionStatement;         // the statement label; its Animator has the trigger "FadeIn"
  std::string missionStatementString;  // state: the selected mission's statement
  Ref<GameObject> loadingPanel;       // shown while the armory loads
  Ref<Image> loadingBar;              // its fill is the load's progress
  std::shared_ptr<AsyncOperation> asyncOper;  // state: the newest load, or none

  void Start() override;
  void PlayButtonClick();
  void OnClickLevelButton(int32_t Level);
  void SetMissionStatement();
  Sequence SetMissionStatementText();
  Sequence WaitToDeactiveArrow();
  void OnClickSelect();
  void OnClickBack();
  Sequence LoadLevelLoadingProgress(int32_t a);

 private:
  // Child `index` of levelButtons, or null outside its children.
  GameObject* LevelButton(int64_t index) const;
  void SetHighlight(int64_t buttonIndex, bool shown) const;
  GameObject* ArrowHint() const;
};

}  // namespace nf
