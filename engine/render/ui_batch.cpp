/*
 * Turns UI quads and text into indexed triangles grouped in draw ranges. AddQuad and AddText fill
 * the pending lists with indices counted from 0; Commit then moves them to the screen lists or,
 * when a plane is set, to the world lists, and empties the pending ones. Consecutive pieces that
 * share a texture and clip, or a texture and layer in the world, extend the last range, so
 * triangles stay in the order they were added.
 */
#include "engine/render/ui_batch.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>

namespace nf {
namespace {

constexpr float kTwoPi = 6.28318530718f;

// Maps a point given as a fraction of the quad's rect (from its top left) to a vertex:
// rotated about the pivot, with the matching texture coordinate.
struct QuadFrame {
  // Held by reference, so the frame must not outlive the quad.
  const UiQuad& quad;
  float cosA;
  float sinA;
  Vector2 pivot;

  explicit QuadFrame(const UiQuad& q)
      : quad(q),
        cosA(std::cos(glm::radians(q.rotation))),
        sinA(std::sin(glm::radians(q.rotation))),
        pivot(q.rect.x + q.pivot.x * q.rect.width, q.rect.y + q.pivot.y * q.rect.height) {}

  UiVertex At(Vector2 f) const {
    Vector2 p(quad.rect.x + f.x * quad.rect.width, quad.rect.y + f.y * quad.rect.height);
    Vector2 d = p - pivot;
    // Counter-clockwise on a screen whose y runs down.
    Vector2 turned(d.x * cosA + d.y * sinA, -d.x * sinA + d.y * cosA);
    UiVertex v;
    v.position = pivot + turned;
    // The vertical coordinate is flipped: the quad's top, f.y = 0, takes the far end of the uv
    // rect.
    v.uv = {quad.uv.x + f.x * quad.uv.width, quad.uv.y + (1 - f.y) * quad.uv.height};
    v.color = quad.color;
    return v;
  }
};

// Turns a direction by `angle` radians clockwise on a screen whose y runs down.
Vector2 Turn(Vector2 d, float angle) {
  // With y down, (0, -1) turned by a quarter circle becomes (1, 0): up goes to right.
  float c = std::cos(angle);
  float s = std::sin(angle);
  return {d.x * c - d.y * s, d.x * s + d.y * c};
}

// Where a ray from the rect's centre leaves it, in rect fractions.
Vector2 EdgePoint(Vector2 direction) {
  // Each value is the distance at which the ray reaches that pair of sides, and the nearer one
  // wins. An axis the ray hardly moves along gets a huge distance instead of a division by zero:
  // (1, 0) ends at (1, 0.5).
  float tx = std::abs(direction.x) > 1e-6f ? 0.5f / std::abs(direction.x) : 1e6f;
  float ty = std::abs(direction.y) > 1e-6f ? 0.5f / std::abs(direction.y) : 1e6f;
  return Vector2(0.5f) + direction * std::min(tx, ty);
}

Vector2 RadialStart(int origin) {
  switch (origin) {
    case 1: return {-1, 0};  // left
    case 2: return {0, -1};  // top
    case 3: return {1, 0};   // right
    default: return {0, 1};  // bottom
  }
}

// Adds another batch's triangles and ranges after ours, its indices and ranges moved
// past what we hold.
template <class Vertex, class Range>
void AppendTriangles(std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices, std::vector<Range>& ranges,
                     const std::vector<Vertex>& moreVertices, const std::vector<std::uint32_t>& moreIndices,
                     const std::vector<Range>& moreRanges) {
  // Both bases must be taken before anything is inserted, as they are the offsets of the incoming
  // data.
  const auto vertexBase = static_cast<std::uint32_t>(vertices.size());
  const auto indexBase = static_cast<std::uint32_t>(indices.size());
  vertices.insert(vertices.end(), moreVertices.begin(), moreVertices.end());
  indices.reserve(indices.size() + moreIndices.size());
  for (std::uint32_t index : moreIndices) indices.push_back(vertexBase + index);
  for (Range range : moreRanges) {
    range.firstIndex += indexBase;
    ranges.push_back(std::move(range));
  }
}

}  // namespace

void UiBatch::AddQuad(const UiQuad& quad) {
  const float amount = std::clamp(quad.fillAmount, 0.0f, 1.0f);
  // An empty fill adds nothing. FillMethod::None ignores the amount.
  if (quad.fill != FillMethod::None && amount <= 0) return;
  const QuadFrame frame(quad);
  std::vector<UiVertex>& vertices = pendingVertices_;
  auto triangle = [this](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    pendingIndices_.insert(pendingIndices_.end(), {a, b, c});
  };

  auto addRect = [&](Vector2 lo, Vector2 hi) {
    vertices.push_back(frame.At({lo.x, hi.y}));  // bottom left
    vertices.push_back(frame.At({lo.x, lo.y}));  // top left
    vertices.push_back(frame.At({hi.x, lo.y}));  // top right
    vertices.push_back(frame.At({hi.x, hi.y}));  // bottom right
    // Indices start at 0 because Commit left the pending lists empty.
    triangle(0, 1, 2);
    triangle(0, 2, 3);
  };

  switch (quad.fill) {
    case FillMethod::None:
      addRect({0, 0}, {1, 1});
      break;
    case FillMethod::Horizontal:
      if (quad.fillOrigin == 1) {
        // Origin 1 fills from the right: an amount of 0.25 covers x from 0.75 to 1. Texture
        // coordinates come from the same fractions, so the image is cropped, not squeezed.
        addRect({1 - amount, 0}, {1, 1});
      } else {
        addRect({0, 0}, {amount, 1});
      }
      break;
    case FillMethod::Vertical:
      // Origin 1 fills down from the top, any other value up from the bottom.
      if (quad.fillOrigin == 1) {
        addRect({0, 0}, {1, amount});
      } else {
        addRect({0, 1 - amount}, {1, 1});
      }
      break;
    case FillMethod::Radial360: {
      // A fan from the centre through the edge points at the start angle, every corner
      // the slice sweeps past, and the end angle.
      const Vector2 start = RadialStart(quad.fillOrigin);
      const float sweep = amount * kTwoPi;
      const float sign = quad.fillClockwise ? 1.0f : -1.0f;
      std::vector<float> angles = {0};
      constexpr std::array<Vector2, 4> kCorners = {Vector2{0, 0}, Vector2{1, 0}, Vector2{1, 1}, Vector2{0, 1}};
      for (Vector2 corner : kCorners) {
        Vector2 k = corner - Vector2(0.5f);
        float cross = start.x * k.y - start.y * k.x;
        // The signed angle from the start direction to the corner, positive in the direction of
        // the fill; the next line moves it into 0 to a full turn.
        float angle = std::atan2(sign * cross, glm::dot(start, k));
        if (angle < 0) angle += kTwoPi;
        // Filling clockwise from the bottom by 0.25 sweeps 90°, and only the bottom left corner,
        // at 45°, lies within it. The rim is then bottom centre, bottom left and left centre.
        if (angle < sweep) angles.push_back(angle);
      }
      std::sort(angles.begin(), angles.end());
      // Added after sorting, since it exceeds every angle kept.
      angles.push_back(sweep);
      vertices.push_back(frame.At({0.5f, 0.5f}));
      for (float angle : angles) vertices.push_back(frame.At(EdgePoint(Turn(start, sign * angle))));
      const std::uint32_t rim = static_cast<std::uint32_t>(angles.size());
      // Vertex 0 is the centre and the rim starts at 1, so three rim points make the triangles 0,
      // 1, 2 and 0, 2, 3.
      for (std::uint32_t i = 1; i < rim; ++i) {
        triangle(0, i, i + 1);
      }
      break;
    }
  }
  Commit(quad.texture);
}

void UiBatch::AddText(const Font& font, const UiText& text) {
  TextLayout layout = font.Layout(text.text, text.style, text.rect);
  if (layout.glyphs.empty()) return;
  for (const PlacedGlyph& g : layout.glyphs) {
    // All glyphs share one commit, so each needs its own base within the pending lists.
    const std::uint32_t base = static_cast<std::uint32_t>(pendingVertices_.size());
    pendingVertices_.push_back({{g.topLeft.x, g.bottomRight.y}, {g.uvTopLeft.x, g.uvBottomRight.y}, text.color});
    pendingVertices_.push_back({g.topLeft, g.uvTopLeft, text.color});
    pendingVertices_.push_back({{g.bottomRight.x, g.topLeft.y}, {g.uvBottomRight.x, g.uvTopLeft.y}, text.color});
    pendingVertices_.push_back({g.bottomRight, g.uvBottomRight, text.color});
    pendingIndices_.insert(pendingIndices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  Commit(layout.atlas);
}

void UiBatch::Clear() {
  // The pending lists need no clearing, as every Commit empties them. The clip and plane are
  // dropped too and must be set again.
  vertices_.clear();
  indices_.clear();
  ranges_.clear();
  clip_.reset();
  worldVertices_.clear();
  worldIndices_.clear();
  worldRanges_.clear();
  plane_.reset();
}

void UiBatch::Append(const UiBatch& other) {
  // Inserting a vector's own range into itself would invalidate the iterators being read.
  assert(&other != this && "a batch cannot be appended to itself");
  AppendTriangles(vertices_, indices_, ranges_, other.vertices_, other.indices_, other.ranges_);
  AppendTriangles(worldVertices_, worldIndices_, worldRanges_, other.worldVertices_, other.worldIndices_, other.worldRanges_);
}

void UiBatch::Commit(const std::shared_ptr<const Texture>& texture) {
  if (!pendingIndices_.empty()) {
    if (plane_) {
      CommitToWorld(texture, *plane_);
    } else {
      CommitToScreen(texture);
    }
  }
  pendingVertices_.clear();
  pendingIndices_.clear();
}

void UiBatch::CommitToScreen(const std::shared_ptr<const Texture>& texture) {
  // A range holds one texture and one clip, so a change in either starts a new one at the current
  // end of the indices.
  if (ranges_.empty() || ranges_.back().texture != texture || ranges_.back().clip != clip_) {
    ranges_.push_back(UiDrawRange{texture, clip_, static_cast<std::uint32_t>(indices_.size()), 0});
  }
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), pendingVertices_.begin(), pendingVertices_.end());
  for (std::uint32_t index : pendingIndices_) indices_.push_back(base + index);
  ranges_.back().indexCount += static_cast<std::uint32_t>(pendingIndices_.size());
}

void UiBatch::CommitToWorld(const std::shared_ptr<const Texture>& texture, const UiWorldPlane& plane) {
  if (worldRanges_.empty() || worldRanges_.back().texture != texture || worldRanges_.back().layer != plane.layer) {
    worldRanges_.push_back(UiWorldRange{texture, plane.layer, static_cast<std::uint32_t>(worldIndices_.size()), 0});
  }
  const auto base = static_cast<std::uint32_t>(worldVertices_.size());
  for (const UiVertex& v : pendingVertices_) {
    // The canvas point is taken at z = 0. The w component is dropped without dividing, so the
    // matrix is expected to be affine.
    worldVertices_.push_back({Vector3(plane.worldFromCanvas * Vector4(v.position, 0, 1)), v.uv, v.color});
  }
  for (std::uint32_t index : pendingIndices_) worldIndices_.push_back(base + index);
  worldRanges_.back().indexCount += static_cast<std::uint32_t>(pendingIndices_.size());
}

}  // namespace nf
