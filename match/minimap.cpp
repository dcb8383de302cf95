#include "match/minimap.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace nf {
namespace {

// How often the tagged objects are searched for again: a search walks every object of
// the scene, and a new enemy is rare (one that dies leaves at once, by its tag).
constexpr double kRefreshSeconds = 1.0;

RectTransform& AddImageChild(World& world, Transform& parent, const std::string& name, Vector2 size, Color color) {
  GameObject& object = world.CreateGameObject(name, &parent);
  auto& rect = object.AddComponent<RectTransform>();
  rect.sizeDelta = size;
  auto& image = object.AddComponent<Image>();
  image.color = color;
  image.raycastTarget = false;
  return rect;
}

}  // namespace

std::optional<Vector2> Minimap::MapPosition(Vector3 centre, float yawDegrees, Vector3 position, float range,
                                            Vector2 halfSize) {
  return MapPositionInView(centre, Euler(0, -yawDegrees, 0), position, range, halfSize);
}

std::optional<Vector2> Minimap::MapPositionInView(Vector3 centre, Quaternion intoView, Vector3 position, float range,
                                                  Vector2 halfSize) {
  if (range <= 0) return std::nullopt;
  // Into the view's frame: x to the right, z ahead.
  const Vector3 local = Rotate(intoView, position - centre);
  const Vector2 share(local.x / range, local.z / range);
  if (std::abs(share.x) > 1 || std::abs(share.y) > 1) return std::nullopt;
  return Vector2(share.x * halfSize.x, share.y * halfSize.y);
}

void Minimap::Start() {
  marker_ = &AddImageChild(world(), transform(), "Marker", Vector2(blipSize * 0.8f, blipSize * 1.4f), targetColor);
}

void Minimap::Update() {
  const double now = time().unscaledTime;
  if (now >= nextRefresh_) {
    nextRefresh_ = now + kRefreshSeconds;
    tagged_.clear();
    for (GameObject* object : world().FindGameObjectsWithTag(blipTag)) tagged_.emplace_back(object);
  }
  const RectTransform* map = GetComponent<RectTransform>();
  size_t shown = 0;
  if (target && map) {
    const Vector3 centre = target->transform().position();
    const Quaternion intoView = Euler(0, -target->transform().eulerAngles().y, 0);
    for (const Ref<GameObject>& object : tagged_) {
      if (!object || !object->activeInHierarchy() || !object->CompareTag(blipTag)) continue;
      std::optional<Vector2> at =
          MapPositionInView(centre, intoView, object->transform().position(), range, map->sizeDelta * 0.5f);
      if (!at) continue;
      RectTransform& blip = Blip(shown++);
      // Screen y grows downward; ahead is up the map.
      blip.anchoredPosition = Vector2(at->x, -at->y);
      blip.gameObject().SetActive(true);
    }
  }
  for (size_t i = shown; i < blips_.size(); ++i) {
    if (blips_[i]) blips_[i]->gameObject().SetActive(false);
  }
}

// Blips are shown in order, so the one asked for is at most one past the last made.
RectTransform& Minimap::Blip(size_t index) {
  if (index == blips_.size()) blips_.emplace_back();
  if (!blips_[index]) blips_[index] = &AddImageChild(world(), transform(), "Blip", Vector2(blipSize), blipColor);
  return *blips_[index];
}

}  // namespace nf
