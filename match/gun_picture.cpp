#include "match/gun_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace nf {

namespace {

// One part as the side view shows it: its centre (metres forward, metres up), its two
// visible sides (metres) and its turn on the page (degrees counter-clockwise).
struct SidePart {
  Vector2 centre{0};
  Vector2 size{0};
  float turn = 0;
  Color color{1, 1, 1, 1};
};

// The part seen from the right: forward (+z) runs to the right of the page, up (+y) up.
// Of the part's three edges the one pointing most at the viewer is left out.
SidePart SideView(const Transform& part, const Transform& model, Color color) {
  const Matrix4 local = model.worldToLocalMatrix() * part.localToWorldMatrix();
  std::array<Vector2, 3> edges;
  for (int axis = 0; axis < 3; ++axis) edges[static_cast<size_t>(axis)] = {local[axis][2], local[axis][1]};
  std::array<int, 3> order{0, 1, 2};
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    return glm::length(edges[static_cast<size_t>(a)]) > glm::length(edges[static_cast<size_t>(b)]);
  });
  const Vector2 along = edges[static_cast<size_t>(order[0])];
  const Vector2 across = edges[static_cast<size_t>(order[1])];
  SidePart side;
  side.centre = {local[3][2], local[3][1]};
  side.size = {glm::length(along), glm::length(across)};
  side.turn = glm::degrees(std::atan2(along.y, along.x));
  side.color = color;
  return side;
}

}  // namespace

void GunPicture::Start() {
  if (!gun) return;
  const Transform* model = nullptr;
  for (int i = 0; i < gun->transform().childCount(); ++i) {
    if (gun->transform().GetChild(i)->gameObject().name == "Model") model = gun->transform().GetChild(i);
  }
  const RectTransform* frame = GetComponent<RectTransform>();
  if (!model || !frame) return;
  std::vector<SidePart> parts;
  for (const MeshRenderer* renderer : model->gameObject().GetComponentsInChildren<MeshRenderer>(true)) {
    const Color color = renderer->sharedMaterial() ? renderer->sharedMaterial()->color : Color{1, 1, 1, 1};
    parts.push_back(SideView(renderer->transform(), *model, color));
  }
  if (parts.empty()) return;
  // The model's extent on the page, then the scale that fits it within the margins.
  Vector2 low{1e9f}, high{-1e9f};
  for (const SidePart& part : parts) {
    const float reach = 0.5f * std::max(part.size.x, part.size.y);
    low = glm::min(low, part.centre - Vector2{reach});
    high = glm::max(high, part.centre + Vector2{reach});
  }
  const Vector2 room = frame->sizeDelta * (1 - 2 * margin);
  const Vector2 extent = glm::max(high - low, Vector2{1e-3f});
  const float unitsPerMetre = std::min(room.x / extent.x, room.y / extent.y);
  const Vector2 middle = (low + high) * 0.5f;
  int index = 0;
  for (const SidePart& part : parts) {
    GameObject& piece = world().CreateGameObject("Part " + std::to_string(++index), &transform());
    RectTransform& rect = piece.AddComponent<RectTransform>();
    rect.anchoredPosition = {(part.centre.x - middle.x) * unitsPerMetre, -(part.centre.y - middle.y) * unitsPerMetre};
    rect.sizeDelta = part.size * unitsPerMetre;
    rect.rotation = part.turn;
    Image& image = piece.AddComponent<Image>();
    // Lifted a little: the models' colours are made for the night's dim light.
    image.color = Color{std::min(1.0f, part.color.r * 1.6f + 0.08f), std::min(1.0f, part.color.g * 1.6f + 0.08f),
                        std::min(1.0f, part.color.b * 1.6f + 0.08f), 1};
    image.raycastTarget = false;
  }
}

}  // namespace nf
