// ArmoryBot: plays the armory for --autoplay through the armory's own buttons, pressed as a
// player presses them (the UI's click path, at most one click every kClickInterval real
// seconds). It buys what the mission's recommendation asks for while the cash allows — the
// recommended gun if it is not owned (with the diamonds it lacks, if cash buys them), then
// its upgrades property by property — and continues with the recommended gun. When the
// cash cannot meet the recommendation, it continues with the best gun it owns (the
// highest rating) through the hint panel's "Continue anyway". It answers every panel that
// opens on the way.
//
// The campaign bot owns one and calls Step every frame while the armory is the active
// scene.
#pragma once

#include <cstdint>

#include "engine/core/object.h"

namespace nf {

class Garage;
class GameObject;
class UISystem;
class World;

class ArmoryBot {
 public:
  explicit ArmoryBot(UISystem& ui) : ui_(ui) {}

  // One frame of play: presses at most one armory button. False when the active scene has
  // no armory (nothing is pressed then).
  bool Step(World& world);
  // Whether the bot has pressed continue in the current armory: the mission is loading.
  bool continued() const { return continued_; }

 private:
  // The next button the bot presses, or null to wait.
  GameObject* NextButton(World& world, Garage& garage);
  GameObject* AnswerOpenPanel(Garage& garage);
  GameObject* BuyRecommendation(World& world, Garage& garage);
  GameObject* ContinueWith(Garage& garage, int32_t gun);
  // The gun list button of `gun`, or null while it is already on display.
  GameObject* ShowGun(Garage& garage, int32_t gun);
  int32_t BestOwnedGun(World& world, const Garage& garage) const;

  UISystem& ui_;
  Ref<Garage> garage_;          // the armory being played; a new one starts a new visit
  double nextClickTime_ = 0;    // unscaled seconds
  bool settled_ = false;        // the recommendation cannot be met: go on with the best owned gun
  bool continued_ = false;
};

}  // namespace nf
