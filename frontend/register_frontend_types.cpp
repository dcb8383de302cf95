/*
 * Tells the type registry which front-end components exist and ties their fields and methods to
 * text names. Each Register call names a type and, where there is something to expose, passes a
 * lambda that chains Field and Method calls on a builder, pairing a string with a member pointer.
 * The compiler checks the pointer but not the string, so a renamed member keeps its old text name
 * until the string is changed too.
 */
#include "frontend/register_frontend_types.h"

#include "engine/audio/audio_source.h"
#include "engine/core/type_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "frontend/locked_button_shake.h"
#include "frontend/main_menu_local.h"
#include "frontend/privacy_policy.h"
#include "frontend/select_level.h"
#include "frontend/splash.h"
#include "frontend/statement_fade.h"

namespace nf {

// Fills only the registry it is given, so another registry needs its own call.
void RegisterFrontendTypes(TypeRegistry& types) {
  types.Register<Splash>("Splash", [](TypeBuilder<Splash>& t) {
    // Splash::Start schedules its scene change with the string "Method", so this name and that one
    // must stay equal.
    t.Field("menuSound", &Splash::menuSound).Field("time", &Splash::time).Method("Method", &Splash::Method);
  });
  types.Register<MainMenuLocal>("MainMenuLocal", [](TypeBuilder<MainMenuLocal>& t) {
    t.Field("buttonClickSound", &MainMenuLocal::buttonClickSound)
        .Field("settingPanel", &MainMenuLocal::settingPanel)
        .Field("volumeSlider", &MainMenuLocal::volumeSlider)
        .Field("ios", &MainMenuLocal::ios)
        .Field("android", &MainMenuLocal::android)
        .Method("PlayButtonClick", &MainMenuLocal::PlayButtonClick)
        .Method("OnClickPlay", &MainMenuLocal::OnClickPlay)
        .Method("OnClickSetting", &MainMenuLocal::OnClickSetting)
        .Method("OnClickSettingBack", &MainMenuLocal::OnClickSettingBack)
        .Method("OnSliderVolumeChange", &MainMenuLocal::OnSliderVolumeChange)
        .Method("OnClickRate", &MainMenuLocal::OnClickRate)
        .Method("OnClickMoreGames", &MainMenuLocal::OnClickMoreGames)
        .Method("OnClickPrivacyPolicy", &MainMenuLocal::OnClickPrivacyPolicy)
        .Method("OnClickExit", &MainMenuLocal::OnClickExit);
  });
  types.Register<PrivacyPolicy>("PrivacyPolicy", [](TypeBuilder<PrivacyPolicy>& t) {
    // The stored key and the static getter and setter of the consent value have no entry here, so
    // they cannot be found by name.
    t.Field("policyPanel", &PrivacyPolicy::policyPanel)
        .Method("Accept", &PrivacyPolicy::Accept)
        .Method("Later", &PrivacyPolicy::Later)
        .Method("PrivacyPolicyRedirection", &PrivacyPolicy::PrivacyPolicyRedirection);
  });
  // asyncOper is run state and not scene data.
  types.Register<SelectLevel>("SelectLevel", [](TypeBuilder<SelectLevel>& t) {
    // missionStatementString is listed although SetMissionStatement overwrites it whenever the
    // selected mission has a text. Of the methods, OnClickLevelButton takes a mission number,
    // LoadLevelLoadingProgress a scene build index.
    t.Field("buttonClickSound", &SelectLevel::buttonClickSound)
        .Field("levelButtons", &SelectLevel::levelButtons)
        .Field("nextButton", &SelectLevel::nextButton)
        .Field("missionStatement", &SelectLevel::missionStatement)
        .Field("missionStatementString", &SelectLevel::missionStatementString)
        .Field("loadingPanel", &SelectLevel::loadingPanel)
        .Field("loadingBar", &SelectLevel::loadingBar)
        .Method("PlayButtonClick", &SelectLevel::PlayButtonClick)
        .Method("OnClickLevelButton", &SelectLevel::OnClickLevelButton)
        .Method("SetMissionStatement", &SelectLevel::SetMissionStatement)
        .Method("SetMissionStatementText", &SelectLevel::SetMissionStatementText)
        .Method("WaitToDeactiveArrow", &SelectLevel::WaitToDeactiveArrow)
        .Method("OnClickSelect", &SelectLevel::OnClickSelect)
        .Method("OnClickBack", &SelectLevel::OnClickBack)
        .Method("LoadLevelLoadingProgress", &SelectLevel::LoadLevelLoadingProgress);
  });
  types.Register<LockedButtonShake>("LockedButtonShake", [](TypeBuilder<LockedButtonShake>& t) {
    t.Field("target", &LockedButtonShake::target)
        .Field("refusalSound", &LockedButtonShake::refusalSound)
        .Field("seconds", &LockedButtonShake::seconds)
        .Field("amplitude", &LockedButtonShake::amplitude)
        .Field("frequency", &LockedButtonShake::frequency)
        .Method("Shake", &LockedButtonShake::Shake);
  });
  // No lambda: the type declares no fields, and finds its label and animator on its own object.
  types.Register<StatementFade>("StatementFade");
}

}  // namespace nf
