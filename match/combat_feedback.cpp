// GamePlay, combat feedback: the arrow that turns toward the player's last attacker and
// fades, the headshot pop-up, the slow-motion bullet view with its shortened view, and
// the random horror effects.
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "framework/crosshair.h"
#include "framework/third_person_controller.h"
#include "match/camera_far_clip.h"
#include "match/game_play.h"

namespace nf {

namespace {

constexpr float kHeadshotSeconds = 1.5f;       // the pop-up's life, scaled seconds
constexpr float kSlowMotionTimeScale = 0.05f;  // the bullet view's time scale
constexpr float kSlowMotionFarClip = 5;        // metres the camera sees during it
constexpr float kSlowMotionEndWait = 0.1f;     // scaled seconds before the HUD returns

}  // namespace

void GamePlay::SetEnemyDisplayIndicator(GameObject& attacker) {
  enemy = &attacker;
  indicatorAlpha = indicatorVisibleTime;
}

void GamePlay::PlayerDamageIndicatorUpdate() {
  // 1. The helper stands at the player and looks the way the view does.
  if (indicatorHelperRoot) {
    if (fpsPlayer) indicatorHelperRoot->transform().SetPosition(fpsPlayer->transform().position());
    if (cameraTransform) indicatorHelperRoot->transform().SetRotation(cameraTransform->transform().rotation());
  }
  // 2. The fade, in scaled time; alpha above 1 draws opaque.
  if (indicatorAlpha > 0) {
    indicatorAlpha -= time().deltaTime;
    if (indicatorImage) indicatorImage->color = Color{1, 1, 1, indicatorAlpha};
  }
  // 3. The attacker's bearing relative to the view turns the arrow the other way on
  // screen (the arrow's rotation counts counter-clockwise, a bearing clockwise).
  if (enemy && indicatorHelper) {
    indicatorHelper->transform().LookAt(enemy->transform().position());
    const float bearing = indicatorHelper->transform().localEulerAngles().y;
    if (indicatorRotate) indicatorRotate->rotation = -bearing;
  }
}

void GamePlay::HeadshotAnim() {
  if (!headshotObject || !UiCanvas) return;
  // The copy keeps the template's local placement under the canvas.
  GameObject& popUp = world().Instantiate(*headshotObject, &UiCanvas->transform());
  world().Destroy(popUp, kHeadshotSeconds);
}

void GamePlay::AddHeadShotReward() {}

void GamePlay::DisableObjectOnSlowMotionBullet() {
  // 1.
  for (const Ref<GameObject>& object : disableObjects) {
    if (object) object->SetActive(false);
  }
  for (const Ref<Image>& image : disableImages) {
    if (image) image->SetEnabled(false);
  }
  // 2. A second start in a row saves the shortened distance as the one to restore.
  if (cameraTransform) {
    if (std::optional<float> farClip = GetFarClipDistance(*cameraTransform)) slowMotionFarValue = *farClip;
    SetFarClipDistance(*cameraTransform, kSlowMotionFarClip);
  }
  // 3.
  if (fpsPlayer) fpsPlayer->FireInput = false;
  // 4.
  SetCrosshairEnabled(false);
  // 5.
  time().timeScale = kSlowMotionTimeScale;
}

void GamePlay::EnableObjectOnSlowMotionBullet() { StartSequence(EnableObjectOnSlowMotionBulletWaiter()); }

Sequence GamePlay::EnableObjectOnSlowMotionBulletWaiter() {
  // 1. The time scale first, so that the wait below runs at normal speed.
  time().timeScale = 1;
  if (cameraTransform) SetFarClipDistance(*cameraTransform, slowMotionFarValue);
  // 2.
  co_await WaitForSeconds{kSlowMotionEndWait};
  // 3.
  for (const Ref<GameObject>& object : disableObjects) {
    if (object) object->SetActive(true);
  }
  for (const Ref<Image>& image : disableImages) {
    if (image) image->SetEnabled(true);
  }
  SetCrosshairEnabled(true);
}

void GamePlay::PlayInGameHorrorSounds() {
  if (isEnd) return;
  if (inGameHorrorEffectGPClips.empty() || !inGameHorrorEffectGPAudioSource) {
    log().Error("GamePlay on " + gameObject().path() +
                ": inGameHorrorEffectGPClips needs at least one clip and inGameHorrorEffectGPAudioSource a source");
    return;
  }
  // Uniform over the clips; the same one can come twice in a row.
  const int index = random().Range(0, static_cast<int>(inGameHorrorEffectGPClips.size()));
  inGameHorrorEffectGPAudioSource->clip = inGameHorrorEffectGPClips[static_cast<size_t>(index)];
  inGameHorrorEffectGPAudioSource->Play();
}

}  // namespace nf
