/*
 * Each frame the bot answers an open panel or, failing that, fights, and turns its decisions into
 * platform events queued on the input. Fight picks a target, assesses its distance and visibility,
 * then gathers the names of the controls wanted this frame; HoldControls compares that set with
 * the one held before and queues only the changes. View turning goes separately, as mouse motion.
 * Target choice, path search and the stuck check run on their own timers, so their results persist
 * in members between frames. Whenever there is nothing to fight, all held controls are released.
 */
#include "bot/mission_bot.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/navigation/navigation_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/ui_system.h"
#include "enemies/ai_behaviour.h"
#include "framework/character_motor.h"
#include "framework/character_weapon.h"
#include "framework/look_settings.h"
#include "framework/third_person_camera.h"
#include "framework/third_person_controller.h"
#include "framework/third_person_input.h"
#include "match/game_play.h"
#include "state/game_constants_local.h"

namespace nf {
namespace {

// The bindings' names of the mouse buttons, in MouseButton order.
constexpr std::string_view kMouseControls[] = {"Mouse Left", "Mouse Right", "Mouse Middle"};
constexpr double kClickInterval = 0.3;       // real seconds between two clicks of the bot
constexpr double kTargetInterval = 1.0;      // seconds between two choices of the enemy to fight
constexpr double kPathInterval = 0.5;        // seconds between two path searches
constexpr double kProgressInterval = 1.5;    // seconds between two checks that walking gets anywhere
constexpr double kSidestepSeconds = 0.6;     // how long a stuck bot steps sideways
constexpr float kStuckMetres = 0.3f;         // less than this per progress check is stuck
constexpr float kCornerReachedMetres = 0.75f;
constexpr float kKeyThreshold = 0.38f;       // share of a direction that presses its key (about 68°)
constexpr float kTurnDegreesPerSecond = 300;
constexpr float kEngageMetres = 9;           // in sight and this near, the bot stops walking
constexpr float kScopeMetres = 14;           // in sight and farther, the bot aims through the gun
constexpr float kTargetHalfWidth = 0.3f;     // metres either side of the aim point that still hit
constexpr float kMinFireToleranceDegrees = 1.0f;

float Degrees(float radians) { return radians * 180.0f / std::numbers::pi_v<float>; }

// Brings an angle into -180 up to but not including 180. fmod keeps the sign of its input, hence
// the correction: -190 becomes -10, then 350, then 170.
float WrapDegrees(float degrees) {
  degrees = std::fmod(degrees + 180.0f, 360.0f);
  if (degrees < 0) degrees += 360.0f;
  return degrees - 180.0f;
}

// Height is left out, so a corner above or below the player still counts as reached, and climbing
// alone is no progress.
float HorizontalDistance(Vector3 a, Vector3 b) { return glm::length(Vector2(a.x - b.x, a.z - b.z)); }

bool Shows(const Ref<GameObject>& panel) { return panel && panel->activeInHierarchy(); }

}  // namespace

void MissionBot::ProcessInput(World& world) {
  // Read anew each frame, so changed bindings apply at once; a control held under its old name is
  // released because the new set no longer contains it.
  keys_ = bindings_.Current(world.prefs(), world.log());
  // An empty reference means the previous mission's controller is gone, so the enemies and target
  // gathered for it are dropped too.
  if (!game_) {
    game_ = world.FindObjectOfType<GamePlay>();
    enemies_.clear();
    target_ = nullptr;
  }
  GamePlay* game = game_.get();
  if (!game) {
    ReleaseControls();
    return;
  }
  // The panels are tested first so that they are answered in the idle mode and after the mission's
  // end as well.
  if (AnswerPanels(world, *game) || mode_ == BotMode::Idle || game->isEnd) {
    ReleaseControls();
    return;
  }
  Fight(world, *game);
}

// The first panel showing in the list below takes the frame. It returns true even when no click is
// due or the panel has no button to press, which keeps the bot from fighting behind an open panel.
bool MissionBot::AnswerPanels(World& world, GamePlay& game) {
  const bool fights = mode_ == BotMode::Fight;
  // In the order a player would deal with them when several show.
  const std::pair<const Ref<GameObject>*, const char*> answers[] = {
      {&game.revivePanel, fights ? "Revive" : "No Thanks"},
      {&game.ratePanel, "Close"},
      {&game.pausePanel, "Resume"},
      {&game.selectGunPanel, "Guns/Close"},
      {&game.objectivePanel, "OK"},
      {&game.videoPanel, fights ? "Skip" : nullptr},  // the idle bot watches the intro
  };
  for (const auto& [panel, button] : answers) {
    if (!Shows(*panel)) continue;
    const double now = world.time().unscaledTime;
    if (button && now >= nextClickTime_) {
      // The turn is taken before the click, so a refused click is retried, and logged, only once
      // per interval.
      nextClickTime_ = now + kClickInterval;
      const std::string path = (*panel)->path() + "/" + button;
      if (Status clicked = ui_.ClickByPath(world, path); !clicked) world.log().Info("autoplay: " + clicked.message());
    }
    return true;
  }
  return false;
}

void MissionBot::Fight(World& world, GamePlay& game) {
  GameObject* player = game.player.get();
  ThirdPersonController* controller = game.fpsPlayer.get();
  ThirdPersonCamera* camera = game.mainCamera ? game.mainCamera->GetComponent<ThirdPersonCamera>() : nullptr;
  const CharacterMotor* motor = player ? player->GetComponent<CharacterMotor>() : nullptr;
  // A player without a CharacterMotor is taken to be alive.
  if (!player || !controller || !camera || (motor && !motor->IsAlive)) {
    ReleaseControls();
    return;
  }
  const Vector3 eye = camera->EyePosition();
  AIBehaviour* target = ChooseTarget(world, game, eye);
  if (!target) {
    ReleaseControls();
    return;
  }
  const Engagement engagement = Assess(world, *target, eye);
  const Vector3 feet = player->transform().position();

  std::set<std::string> controls;
  // Walking stops only when the enemy is both visible and within kEngageMetres; a visible enemy at
  // 12 m is still approached while being shot at.
  if (!engagement.inSight || engagement.distance > kEngageMetres) {
    controls = WalkKeys(world, feet, target->transform().position(), camera->Horizontal);
  }
  // In sight the view follows the enemy; otherwise it looks where the walk goes next.
  Vector3 lookAt = engagement.aimPoint;
  // WalkKeys has to run before this, since it refreshes path_ and drops the corners already
  // reached. Path points lie at foot level, so the eye's height above the feet is added to keep
  // the view level on flat ground.
  if (!engagement.inSight && !path_.empty()) lookAt = path_.front() + Vector3(0, eye.y - feet.y, 0);
  // The error is what remains after the turn queued here, so firing is judged by where the view is
  // about to point.
  const Vector2 error = TurnToward(world, *camera, lookAt - eye);

  CharacterWeapon* gun = controller->equippedGun();
  // The angle that kTargetHalfWidth covers shrinks with distance: about 1.9° at 9 m, but 0.86° at
  // 20 m, where the 1° minimum applies instead.
  const float tolerance = std::max(kMinFireToleranceDegrees, Degrees(std::atan2(kTargetHalfWidth, engagement.distance)));
  const bool onTarget = std::abs(error.x) <= tolerance && std::abs(error.y) <= tolerance;
  const bool inRange = gun && engagement.distance <= gun->ShotRange();
  if (engagement.inSight && onTarget && inRange) controls.insert(keys_.KeyFor(InputAction::Fire));
  if (engagement.inSight && engagement.distance > kScopeMetres) controls.insert(keys_.KeyFor(InputAction::Aim));
  // The reload key for one frame: a press this frame, its release the next.
  const std::string& reload = keys_.KeyFor(InputAction::Reload);
  // The heldControls_ test makes the release happen: with the key already held it is left out of
  // the set, and HoldControls lets it go.
  if (gun && gun->LoadedBulletsLeft() < 1 && gun->CanLoad() && !gun->ReloadsWhenEmpty() && !heldControls_.contains(reload)) {
    controls.insert(reload);
  }
  HoldControls(controls);
}

// Keeps a living target until the next choice is due, but replaces a dead or inactive one at once.
// Returns null when no living, active enemy remains.
AIBehaviour* MissionBot::ChooseTarget(World& world, const GamePlay& game, Vector3 eye) {
  if (enemies_.empty()) {
    // Missions count from 1 and children from 0, so mission 3 takes its enemies from child 2.
    const int child = GameConstantsLocal::LevelNo - 1;
    const Transform* levels = game.levelManager ? &game.levelManager->transform() : nullptr;
    if (levels && child >= 0 && child < levels->childCount()) {
      for (AIBehaviour* enemy : levels->GetChild(child)->gameObject().GetComponentsInChildren<AIBehaviour>()) {
        enemies_.emplace_back(enemy);
      }
    }
  }
  AIBehaviour* current = target_.get();
  const bool currentAlive = current && !current->isDead && current->gameObject().activeInHierarchy();
  if (currentAlive && world.time().time < nextTargetChoice_) return current;
  nextTargetChoice_ = world.time().time + kTargetInterval;
  // An enemy in sight wins over a nearer one behind a wall; the current one over a
  // new one at the same standing, so the bot does not dither between two.
  AIBehaviour* best = nullptr;
  float bestScore = 0;
  for (const Ref<AIBehaviour>& candidate : enemies_) {
    AIBehaviour* enemy = candidate.get();
    if (!enemy || enemy->isDead || !enemy->gameObject().activeInHierarchy()) continue;
    const Engagement seen = Assess(world, *enemy, eye);
    // The lowest score wins. A visible enemy at 40 m scores -960 and beats a hidden one at 5 m,
    // which scores 5. The current target's 2 m bonus means that a rival equally visible must be
    // more than 2 m nearer to replace it.
    float score = seen.distance - (seen.inSight ? 1000.0f : 0.0f) - (enemy == current ? 2.0f : 0.0f);
    if (!best || score < bestScore) {
      best = enemy;
      bestScore = score;
    }
  }
  // The stored path leads to the former target, so a new search is forced.
  if (best != current) nextPathTime_ = 0;
  target_ = best;
  return best;
}

// Casts a ray from the eye to the collider's centre, or to a point one local unit above the origin
// without a collider. The enemy is in sight only if the collider hit belongs to its transform; a
// wall in between gives false, and so does a world without physics.
MissionBot::Engagement MissionBot::Assess(World& world, const AIBehaviour& target, Vector3 eye) const {
  Engagement engagement;
  const Transform& body = target.transform();
  const Collider* collider = target.GetComponent<Collider>();
  engagement.aimPoint = body.TransformPoint(collider ? collider->center : Vector3(0, 1, 0));
  engagement.distance = Distance(eye, engagement.aimPoint);
  if (const PhysicsSystem* physics = world.GetSystem<PhysicsSystem>()) {
    std::optional<RaycastHit> hit = physics->Raycast(eye, engagement.aimPoint - eye, engagement.distance + 1.0f);
    engagement.inSight = hit && hit->collider && hit->collider->transform().IsChildOf(body);
  }
  return engagement;
}

Vector2 MissionBot::TurnToward(World& world, const ThirdPersonCamera& camera, Vector3 direction) {
  // Too short a direction has no usable angle, so no error is reported and no motion queued.
  if (glm::length(direction) < 1e-4f) return Vector2(0);
  const float yaw = Degrees(std::atan2(direction.x, direction.z));
  const float pitch = -Degrees(std::atan2(direction.y, glm::length(Vector2(direction.x, direction.z))));
  // Only yaw wraps round: from 350° to 10° the difference of -340° becomes a turn of 20°. Pitch
  // was negated above because looking up is negative there.
  const Vector2 error(WrapDegrees(yaw - camera.Horizontal), pitch - camera.Vertical);
  // Limits each axis on its own: at 60 frames a second, a step of at most 5° per frame.
  const float maxStep = kTurnDegreesPerSecond * world.time().deltaTime;
  const Vector2 step = glm::clamp(error, Vector2(-maxStep), Vector2(maxStep));
  // Degrees back to the pixels the player's own mouse settings turn by them.
  const ThirdPersonInput* look = game_ && game_->player ? game_->player->GetComponent<ThirdPersonInput>() : nullptr;
  const LookSettings settings = LookSettings::Load(world.prefs());
  // With 0.15° per pixel and a sensitivity of 1, a step of 5° becomes about 33 pixels.
  const float degreesPerPixel = (look ? look->MouseDegreesPerPixel : 0.15f) * settings.sensitivity;
  if (degreesPerPixel > 0 && (step.x != 0 || step.y != 0)) {
    PlatformEvent motion;
    motion.type = PlatformEventType::MouseMotion;
    motion.position = input_.screenSize * 0.5f;
    motion.delta = Vector2(step.x, settings.invert ? -step.y : step.y) / degreesPerPixel;
    input_.Queue(motion);
  }
  return error - step;
}

std::set<std::string> MissionBot::WalkKeys(World& world, Vector3 from, Vector3 goal, float viewYaw) {
  const double now = world.time().time;
  if (now >= nextPathTime_) {
    nextPathTime_ = now + kPathInterval;
    path_.clear();
    if (const NavigationSystem* navigation = world.GetSystem<NavigationSystem>()) {
      if (Result<std::vector<Vector3>> found = navigation->CalculatePath(from, goal); found) path_ = std::move(*found);
    }
    // path_ is never empty from here on, which the front() calls rely on; the loop below likewise
    // keeps the last point.
    if (path_.empty()) path_.push_back(goal);  // no mesh or no path: straight at it
  }
  while (path_.size() > 1 && HorizontalDistance(path_.front(), from) < kCornerReachedMetres) path_.erase(path_.begin());

  if (now >= nextProgressCheck_) {
    // Less than 0.3 m since the last check means stuck. The side flips each time, so if one side
    // is blocked the next attempt goes the other way.
    if (HorizontalDistance(progressMark_, from) < kStuckMetres) {
      sidestepUntil_ = now + kSidestepSeconds;
      sidestepRight_ = !sidestepRight_;
    }
    progressMark_ = from;
    nextProgressCheck_ = now + kProgressInterval;
  }

  std::set<std::string> keys;
  // The sidestep replaces the path's keys until its time is over.
  if (now < sidestepUntil_) {
    keys.insert(keys_.KeyFor(sidestepRight_ ? InputAction::MoveRight : InputAction::MoveLeft));
    return keys;
  }
  Vector3 toCorner = path_.front() - from;
  toCorner.y = 0;
  // Directly on the corner there is no direction, and normalizing a zero vector would divide by
  // zero.
  if (glm::length(toCorner) < 1e-3f) return keys;
  toCorner = glm::normalize(toCorner);
  const Quaternion view = Euler(0, viewYaw, 0);
  // Both values are cosines between the heading and a view axis. A corner 45° to the right gives
  // 0.71 for each, so forward and right are pressed together; at 10° they are 0.98 and 0.17, so
  // forward alone.
  const float ahead = Dot(toCorner, Rotate(view, axis::kForward));
  const float right = Dot(toCorner, Rotate(view, axis::kRight));
  if (ahead > kKeyThreshold) keys.insert(keys_.KeyFor(InputAction::MoveForward));
  if (ahead < -kKeyThreshold) keys.insert(keys_.KeyFor(InputAction::MoveBack));
  if (right > kKeyThreshold) keys.insert(keys_.KeyFor(InputAction::MoveRight));
  if (right < -kKeyThreshold) keys.insert(keys_.KeyFor(InputAction::MoveLeft));
  return keys;
}

// Queues an event only for a control whose state changes, so passing the same set again sends
// nothing. Releases go before presses.
void MissionBot::HoldControls(const std::set<std::string>& controls) {
  for (const std::string& control : heldControls_) {
    if (!controls.contains(control)) Press(control, false);
  }
  for (const std::string& control : controls) {
    if (!heldControls_.contains(control)) Press(control, true);
  }
  heldControls_ = controls;
}

// A name found in kMouseControls becomes a mouse event whose button is its index there, so that
// array must keep MouseButton's order; other names are sent as keys.
void MissionBot::Press(const std::string& control, bool down) {
  PlatformEvent event;
  const auto mouse = std::find(std::begin(kMouseControls), std::end(kMouseControls), control);
  if (mouse != std::end(kMouseControls)) {
    event.type = down ? PlatformEventType::MouseButtonDown : PlatformEventType::MouseButtonUp;
    event.button = static_cast<MouseButton>(mouse - std::begin(kMouseControls));
    event.position = input_.screenSize * 0.5f;
  } else {
    event.type = down ? PlatformEventType::KeyDown : PlatformEventType::KeyUp;
    event.key = control;
  }
  input_.Queue(event);
}

void MissionBot::ReleaseControls() { HoldControls({}); }

}  // namespace nf
