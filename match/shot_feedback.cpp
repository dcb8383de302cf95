#include "match/shot_feedback.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "enemies/ai_behaviour.h"
#include "match/game_play.h"
#include "player/base_gun.h"
#include "state/game_constants_local.h"

namespace nf {

namespace {

constexpr float kHeadRayReach = 3;         // metres before and after the struck point the head test looks
constexpr float kSlowMotionLongest = 6;    // real seconds after which a bullet view ends even if its shot never arrived
constexpr Color kMarkerHit{1, 1, 1, 0.95f};
constexpr Color kMarkerKill{1, 0.15f, 0.1f, 1};

const GameObject* FindHead(const GameObject& object) {
  for (int i = 0; i < object.transform().childCount(); ++i) {
    const GameObject& child = object.transform().GetChild(i)->gameObject();
    if (child.name == "Head" && child.GetComponent<MeshRenderer>()) return &child;
    if (const GameObject* found = FindHead(child)) return found;
  }
  return nullptr;
}

// Whether the segment from `start` along `direction` (unit) for `length` metres meets the box.
bool SegmentMeetsBox(Vector3 start, Vector3 direction, float length, Vector3 low, Vector3 high) {
  float enter = 0;
  float leave = length;
  for (int axis = 0; axis < 3; ++axis) {
    if (std::abs(direction[axis]) < 1e-6f) {
      if (start[axis] < low[axis] || start[axis] > high[axis]) return false;
      continue;
    }
    float a = (low[axis] - start[axis]) / direction[axis];
    float b = (high[axis] - start[axis]) / direction[axis];
    if (a > b) std::swap(a, b);
    enter = std::max(enter, a);
    leave = std::min(leave, b);
    if (enter > leave) return false;
  }
  return true;
}

}  // namespace

void ShotFeedback::Start() {
  if (hitMarker) hitMarker->SetActive(false);
  if (!player) return;
  Ref<ShotFeedback> self(this);
  for (BaseGun* gun : player->GetComponentsInChildren<BaseGun>(true)) {
    Ref<BaseGun> source(gun);
    gun->SuccessfulyHit.Add([self](Hit hit) {
      if (ShotFeedback* feedback = self.get()) feedback->OnBulletHit(hit);
    });
    gun->Fired.Add([self, source] {
      ShotFeedback* feedback = self.get();
      if (feedback && source) feedback->OnShotFired(source->transform().position());
    });
  }
}

bool ShotFeedback::StrikesHead(const GameObject& enemy, Vector3 point, Vector3 direction) const {
  const GameObject* head = FindHead(enemy);
  if (!head || Magnitude(direction) == 0) return false;
  const Bounds bounds = head->GetComponent<MeshRenderer>()->bounds();
  const Vector3 margin{headMargin};
  const Vector3 along = Normalized(direction);
  return SegmentMeetsBox(point - along * kHeadRayReach, along, 2 * kHeadRayReach, bounds.min() - margin,
                         bounds.max() + margin);
}

void ShotFeedback::OnBulletHit(const Hit& hit) {
  GameObject* target = hit.Target.get();
  if (!target) return;
  GamePlay* game = GetComponent<GamePlay>();
  AIBehaviour* enemy = target->CompareTag("Enemy") ? target->GetComponent<AIBehaviour>() : nullptr;
  if (!enemy) {
    if (impact) world().Instantiate(*impact, hit.Position, LookRotation(hit.Normal));
    return;
  }
  if (enemy->isDead) return;
  hits_ += 1;
  // The bullet's direction is the reverse of the hit's normal.
  if (game && StrikesHead(*target, hit.Position, -hit.Normal)) game->HeadshotAnim();
  const bool known = std::any_of(wounded_.begin(), wounded_.end(), [enemy](const Ref<AIBehaviour>& w) { return w.get() == enemy; });
  if (!known) wounded_.emplace_back(enemy);
  ShowMarker(false);
  // The last enemy standing and this frame's bullets enough to kill it: the shot flies slowly.
  if (time().frameCount != pendingFrame_) {
    pendingFrame_ = time().frameCount;
    pendingHits_ = 0;
  }
  pendingHits_ += 1;
  const bool lastEnemy = GameConstantsLocal::enemiesToBeKilled - GameConstantsLocal::enemiesKilledCount == 1;
  const bool kills = enemy->currentHealth - enemy->takeDamage * static_cast<float>(pendingHits_) < 1.0f;
  if (game && lastEnemy && kills && !slowMotionStarted_) {
    slowMotionTarget_ = target;
    slowMotionStarted_ = true;
    slowMotionRealSeconds_ = 0;
    game->DisableObjectOnSlowMotionBullet();
  }
}

void ShotFeedback::OnShotFired(Vector3 origin) {
  shots_ += 1;
  const GamePlay* game = GetComponent<GamePlay>();
  if (!game) return;
  // The mission's roster rather than a search of the whole scene: a shot is heard many
  // times a second, and the scene holds thousands of objects.
  for (const Ref<AIBehaviour>& ref : game->enemies()) {
    AIBehaviour* enemy = ref.get();
    if (!enemy || !enemy->gameObject().activeInHierarchy()) continue;
    if (enemy->isDead || enemy->isAlerted || enemy->chasePlayer) continue;
    if (Distance(enemy->transform().position(), origin) > noiseRadius) continue;
    enemy->isAlerted = true;
    enemy->CheckPlayerRange();
  }
}

void ShotFeedback::Update() {
  // Kills: the wounded that have died since the last frame.
  for (auto it = wounded_.begin(); it != wounded_.end();) {
    AIBehaviour* enemy = it->get();
    if (enemy && !enemy->isDead) {
      ++it;
      continue;
    }
    if (enemy) {
      ShowMarker(true);
      if (killSound) killSound->Play();
    }
    it = wounded_.erase(it);
  }
  // The bullet view ends when its shot has arrived: the last enemy is dead or gone.
  if (slowMotionStarted_) {
    slowMotionRealSeconds_ += time().unscaledDeltaTime;
    const AIBehaviour* last = slowMotionTarget_ ? slowMotionTarget_->GetComponent<AIBehaviour>() : nullptr;
    if (!last || last->isDead || slowMotionRealSeconds_ >= kSlowMotionLongest) EndSlowMotion();
  }
  if (markerLeft_ > 0) {
    markerLeft_ -= time().unscaledDeltaTime;
    if (markerLeft_ <= 0 && hitMarker) hitMarker->SetActive(false);
  }
}

void ShotFeedback::EndSlowMotion() {
  slowMotionStarted_ = false;
  slowMotionTarget_ = nullptr;
  if (GamePlay* game = GetComponent<GamePlay>()) game->EnableObjectOnSlowMotionBullet();
}

void ShotFeedback::ShowMarker(bool kill) {
  if (!hitMarker) return;
  for (Image* mark : hitMarker->GetComponentsInChildren<Image>(true)) mark->color = kill ? kMarkerKill : kMarkerHit;
  hitMarker->SetActive(true);
  markerLeft_ = markerSeconds;
}

}  // namespace nf
