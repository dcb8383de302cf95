/*
 * Each frame the code asks which controller the active scene holds and makes that scene's next
 * press, passing missions to mission_ and anything unrecognised to armory_. An ad or a platform
 * pause stops it before any of that. Buttons are found by the method bound to them, and ClickDue
 * spaces the presses made here. sceneMark_ remembers the controller object last played: a
 * different object means a newly loaded scene, so the flags for buttons already pressed start
 * afresh. Animate separately counts cleared missions.
 */
#include "bot/campaign_bot.h"

#include <any>
#include <string>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "frontend/main_menu_local.h"
#include "frontend/privacy_policy.h"
#include "frontend/select_level.h"
#include "match/game_play.h"
#include "match/mission_outcome.h"
#include "services/ads/local_ad_screen.h"
#include "state/game_constants_local.h"

namespace nf {

namespace {

constexpr double kClickInterval = 0.3;  // real seconds between two clicks, as a player would

bool Shows(const Ref<GameObject>& object) { return object && object->activeInHierarchy(); }

// A null `arg` accepts any argument. The pointer form of any_cast gives null for a binding that
// holds no int, so such a binding fails to match instead of throwing.
bool BindingMatches(const MethodBinding& binding, std::string_view method, const int* arg) {
  if (binding.method != method) return false;
  if (!arg) return true;
  const int* bound = std::any_cast<int>(&binding.argument);
  return bound && *bound == *arg;
}

}  // namespace

CampaignBot::CampaignBot(BotMode mode, Input& input, UISystem& ui)
    : mission_(mode, input, ui), armory_(ui), ui_(ui) {}

// Still returns true in the frame that closes the ad, so no game button is pressed in that same
// frame.
bool CampaignBot::AdCovers() {
  if (!ads_) return false;
  std::optional<AdOverlay> overlay = ads_->overlay();
  if (!overlay) return false;
  // Watched to its end, then closed, as a player would (headless, it closes itself).
  if (overlay->closeAvailable) ads_->Close();
  return true;
}

// A true result spends the turn even if the press then fails: after a click at 10.0 s the next is
// due at 10.3 s. Callers therefore test their other conditions first.
bool CampaignBot::ClickDue(World& world) {
  const double now = world.time().unscaledTime;
  if (now < nextClick_) return false;
  nextClick_ = now + kClickInterval;
  return true;
}

// The first matching button decides: if its click is refused, the reason is logged and no other
// match is tried.
bool CampaignBot::PressBound(World& world, const GameObject* root, std::string_view method, const int* arg) {
  const std::vector<Button*> buttons = root ? root->GetComponentsInChildren<Button>() : world.FindObjectsOfType<Button>();
  for (Button* button : buttons) {
    for (const MethodBinding& binding : button->onClick) {
      if (!BindingMatches(binding, method, arg)) continue;
      if (Status clicked = ui_.ClickByPath(world, button->gameObject().path()); !clicked) {
        world.log().Info("autoplay: " + clicked.message());
        return false;
      }
      return true;
    }
  }
  return false;
}

GamePlay* CampaignBot::Mission(World& world) {
  if (!missionGame_) missionGame_ = world.FindObjectOfType<GamePlay>();
  return missionGame_.get();
}

void CampaignBot::ProcessInput(World& world) {
  // AdCovers has to come first: this system also runs during a platform pause, and the ad must get
  // its chance to be closed before the pause test returns.
  if (AdCovers() || world.platformPaused()) return;
  GamePlay* game = Mission(world);
  if (game) {
    PlayMission(world, *game);
    return;
  }
  if (world.FindObjectOfType<MainMenuLocal>()) {
    PlayMainMenu(world);
  } else if (world.FindObjectOfType<SelectLevel>()) {
    PlayLevelSelection(world);
  } else {
    armory_.Step(world);  // nothing without an armory
  }
}

void CampaignBot::Animate(World& world) {
  GamePlay* game = Mission(world);
  // The outcome can stay Cleared for many frames, so the controller's object is remembered and
  // counted once.
  if (!game || countedClear_.get() == &game->gameObject() || OutcomeOf(*game) != MissionOutcome::Cleared) return;
  countedClear_ = &game->gameObject();
  ++missionsCleared_;
}

void CampaignBot::PlayMainMenu(World& world) {
  if (!ClickDue(world)) return;
  const PrivacyPolicy* consent = world.FindObjectOfType<PrivacyPolicy>();
  if (consent && Shows(consent->policyPanel)) {
    PressBound(world, consent->policyPanel.get(), "Accept");
    return;
  }
  PressBound(world, nullptr, "OnClickPlay");
}

void CampaignBot::PlayLevelSelection(World& world) {
  SelectLevel* selection = world.FindObjectOfType<SelectLevel>();
  if (sceneMark_.get() != &selection->gameObject()) {
    sceneMark_ = &selection->gameObject();
    pressedMission_ = false;
    pressedSelect_ = false;
  }
  if (pressedSelect_ || !ClickDue(world)) return;
  // The selection opens on the furthest mission reached; the bot presses it, then Select.
  if (!pressedMission_) {
    const int furthest = GameConstantsLocal::LevelNo;
    // A failed press leaves the flag false, so it is tried again at the next due click.
    pressedMission_ = PressBound(world, selection->levelButtons.get(), "OnClickLevelButton", &furthest);
    return;
  }
  pressedSelect_ = PressBound(world, nullptr, "OnClickSelect");
}

void CampaignBot::PlayMission(World& world, GamePlay& game) {
  if (sceneMark_.get() != &game.gameObject()) {
    sceneMark_ = &game.gameObject();
    answeredOutcome_ = false;
    // A restart brings a new controller object but the same LevelNo, so the count carries over;
    // only another mission clears it.
    if (missionOfRestarts_ != GameConstantsLocal::LevelNo) {
      missionOfRestarts_ = GameConstantsLocal::LevelNo;
      restartsOfMission_ = 0;
    }
  }
  if (OutcomeOf(game) == MissionOutcome::Running) {
    mission_.ProcessInput(world);
    return;
  }
  mission_.ProcessInput(world);  // lets go of the controls
  if (!answeredOutcome_) AnswerOutcome(world, game);
}

void CampaignBot::AnswerOutcome(World& world, GamePlay& game) {
  const int mission = GameConstantsLocal::LevelNo;
  if (OutcomeOf(game) == MissionOutcome::Cleared) {
    if (mission >= GameConstantsLocal::maxLevels) {
      answeredOutcome_ = true;
      world.log().Info("autoplay: mission " + std::to_string(mission) + " cleared, the campaign is over");
      world.application().Quit();
      return;
    }
    if (!ClickDue(world)) return;
    answeredOutcome_ = PressBound(world, game.levelClearedPanel.get(), "OnClickNextLevel");
    return;
  }
  // With three restarts allowed, failures met at counts 0, 1 and 2 press Restart; the fourth
  // failure finds 3 and quits.
  if (restartsOfMission_ >= kRestartsPerMission) {
    answeredOutcome_ = true;
    world.log().Info("autoplay: mission " + std::to_string(mission) + " failed after " +
                     std::to_string(kRestartsPerMission) + " restarts; the run ends");
    world.application().Quit();
    return;
  }
  if (!ClickDue(world)) return;
  if (PressBound(world, game.levelFailedPanel.get(), "OnClickRestart")) {
    answeredOutcome_ = true;
    ++restartsOfMission_;
    ++restarts_;
  }
}

}  // namespace nf
