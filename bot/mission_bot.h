// MissionBot: plays the mission scene for --autoplay through the input a player uses.
// Each frame, before the input is read, it presses what a player would press on the
// panel that shows (OK on the objective, Skip on the intro, Revive or No Thanks on the
// revive offer, Close on the rate and gun panels, Resume on the pause menu) and, while
// the mission runs, fights: it walks the navigation mesh toward the nearest living enemy
// with the movement keys, turns the view onto it with mouse motion, holds the fire
// button while the enemy is in its sights and in range, aims through the gun at long
// range and reloads — each with the key or button the player's bindings give it. The idle mode presses the panels' buttons the same way
// (waiting out the intro, refusing the revive) but never moves, turns or fires.
// Outside the mission scene it does nothing.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "bot/bot_mode.h"
#include "engine/core/frame_system.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "framework/input_bindings.h"

namespace nf {

class AIBehaviour;
class GamePlay;
class Input;
class ThirdPersonCamera;
class UISystem;

class MissionBot final : public FrameSystem {
 public:
  MissionBot(BotMode mode, Input& input, UISystem& ui) : mode_(mode), input_(input), ui_(ui) {}

  void ProcessInput(World& world) override;

 private:
  // What the bot does about the enemy it is after, this frame.
  struct Engagement {
    Vector3 aimPoint{0};
    float distance = 0;
    bool inSight = false;
  };

  // Presses the button a player would press on the panel that shows, at most one
  // click every kClickInterval seconds; true while such a panel shows.
  bool AnswerPanels(World& world, GamePlay& game);
  void Fight(World& world, GamePlay& game);
  AIBehaviour* ChooseTarget(World& world, const GamePlay& game, Vector3 eye);
  Engagement Assess(World& world, const AIBehaviour& target, Vector3 eye) const;
  // Turns the view toward `direction` at a human rate; returns the remaining error
  // (yaw, pitch) in degrees.
  Vector2 TurnToward(World& world, const ThirdPersonCamera& camera, Vector3 direction);
  // The movement keys that walk the path toward `goal` from `from`, seen along `viewYaw`.
  std::set<std::string> WalkKeys(World& world, Vector3 from, Vector3 goal, float viewYaw);
  // Holds exactly these keys and mouse buttons (by the bindings' names) from now on.
  void HoldControls(const std::set<std::string>& controls);
  void Press(const std::string& control, bool down);
  void ReleaseControls();

  BotMode mode_;
  Input& input_;
  UISystem& ui_;

  Ref<GamePlay> game_;
  std::vector<Ref<AIBehaviour>> enemies_;  // the current level's enemies, gathered once per mission
  Ref<AIBehaviour> target_;
  double nextClickTime_ = 0;      // unscaled seconds
  double nextTargetChoice_ = 0;   // scaled seconds
  double nextPathTime_ = 0;       // scaled seconds
  std::vector<Vector3> path_;     // corners toward the target, recomputed every kPathInterval
  Vector3 progressMark_{0};       // where the player stood at the last progress check
  double nextProgressCheck_ = 0;  // scaled seconds
  double sidestepUntil_ = 0;      // scaled seconds: stepping sideways out of a stuck spot
  bool sidestepRight_ = true;
  StoredBindings bindings_;
  InputBindings keys_;                  // this frame's bindings
  std::set<std::string> heldControls_;  // keys and mouse buttons held down
};

}  // namespace nf
