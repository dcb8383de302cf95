// CampaignBot: plays the whole campaign for --autoplay, from the splash on, through the
// buttons a player presses. It looks at the active scene's controller and plays that
// scene: in the main menu it accepts the privacy consent and presses Play; in the level
// selection it presses the furthest mission and Select; in a mission the mission bot
// fights, and on the outcome panel it takes Next (or Restart after a failure, at most
// kRestartsPerMission times for one mission); in the armory the armory bot plays. While
// a full-screen ad covers the game it presses nothing but the ad's close control once
// the ad has played out. The run ends when the last mission is cleared, or when a
// mission has failed once more after its restarts.
#pragma once

#include <string_view>

#include "bot/armory_bot.h"
#include "bot/bot_mode.h"
#include "bot/mission_bot.h"
#include "engine/core/frame_system.h"
#include "engine/core/object.h"

namespace nf {

class GameObject;
class GamePlay;
class Input;
class LocalAdScreen;
class UISystem;

class CampaignBot final : public FrameSystem {
 public:
  static constexpr int kRestartsPerMission = 3;

  CampaignBot(BotMode mode, Input& input, UISystem& ui);

  void ProcessInput(World& world) override;
  // A shown ad holds the game; the bot is the viewer who closes it.
  bool RunsDuringPlatformPause() const override { return true; }
  // Counts a clear in the frame its panel shows, before the frame is drawn.
  void Animate(World& world) override;

  // The screen of the local ad networks; without one no ad is waited for.
  void SetAdScreen(LocalAdScreen* ads) { ads_ = ads; }

  int missionsCleared() const { return missionsCleared_; }
  int restarts() const { return restarts_; }

 private:
  // True when a click is due (one every kClickInterval real seconds) and takes the turn.
  bool ClickDue(World& world);
  // Clicks the active button under `root` (none: anywhere) bound to `method` (and, when
  // given, to `arg`); false when there is none or it cannot be pressed.
  bool PressBound(World& world, const GameObject* root, std::string_view method, const int* arg = nullptr);
  void PlayMainMenu(World& world);
  void PlayLevelSelection(World& world);
  void PlayMission(World& world, GamePlay& game);
  void AnswerOutcome(World& world, GamePlay& game);
  bool AdCovers();
  // The mission's controller, found once per mission scene (a search of every object
  // each frame would cost the mission more than its own play); null outside a mission.
  GamePlay* Mission(World& world);

  MissionBot mission_;
  ArmoryBot armory_;
  UISystem& ui_;
  LocalAdScreen* ads_ = nullptr;
  Ref<GamePlay> missionGame_;     // the mission scene's controller, while it lives
  double nextClick_ = 0;          // unscaled seconds
  Ref<GameObject> sceneMark_;     // the controller's object of the scene last played
  bool pressedMission_ = false;   // level selection: the furthest mission was pressed
  bool pressedSelect_ = false;    // level selection: Select was pressed, the armory loads
  bool answeredOutcome_ = false;  // mission: Next or Restart was pressed
  Ref<GameObject> countedClear_;  // the mission controller's object whose clear was counted
  int restartsOfMission_ = 0;     // restarts of the mission now played
  int missionOfRestarts_ = 0;     // which mission restartsOfMission_ counts
  int missionsCleared_ = 0;
  int restarts_ = 0;
};

}  // namespace nf
