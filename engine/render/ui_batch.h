// The UI of one frame as triangles: coloured or textured quads (rotated, filled
// horizontally, vertically or radially) and text. Most of it is the screen UI, in screen
// pixels from the top left, drawn in the order added over the 3D scene; what is added
// while a world plane is set lies on that plane in the scene instead (a world-space
// canvas, such as an enemy's health bar), drawn by every camera that sees its layer. The
// UI layer fills it each frame; building it needs no GL, so headless runs and tests can
// inspect what would be drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/font.h"
#include "engine/render/screen_rect.h"
#include "engine/render/texture.h"

namespace nf {

enum class FillMethod {
  None,        // the whole quad
  Horizontal,  // a strip growing from the left (origin 0) or right (origin 1) edge
  Vertical,    // a strip growing from the bottom (origin 0) or top (origin 1) edge
  Radial360,   // a pie slice growing around the centre from the bottom (origin 0),
               // left (1), top (2) or right (3)
};

struct UiQuad {
  ScreenRect rect;                         // before rotation
  Color color{1, 1, 1, 1};                 // multiplies the texture
  std::shared_ptr<const Texture> texture;  // none draws plain colour
  // Part of the texture shown, in texture coordinates ((0, 0) its bottom left).
  ScreenRect uv{0, 0, 1, 1};
  float rotation = 0;                  // degrees counter-clockwise on screen, about the pivot
  Vector2 pivot{0.5f, 0.5f};           // fraction of the rect from its top left
  FillMethod fill = FillMethod::None;
  float fillAmount = 1;                // 0–1 of the quad shown
  int fillOrigin = 0;                  // see FillMethod
  bool fillClockwise = true;           // Radial360: direction the slice grows on screen
};

struct UiText {
  std::string text;  // UTF-8; '\n' breaks lines
  TextStyle style;
  Color color{1, 1, 1, 1};
  ScreenRect rect;  // the text is aligned inside this
};

struct UiVertex {
  Vector2 position{0};  // screen pixels from the top left
  Vector2 uv{0};        // texture coordinates
  Color color{1};
};

// A vertex of the UI drawn in the scene.
struct UiWorldVertex {
  Vector3 position{0};  // world space
  Vector2 uv{0};        // texture coordinates
  Color color{1};
};

// A flat panel in the scene that UI is laid out on, in canvas units: x to the right and
// y down from the origin, as on screen.
struct UiWorldPlane {
  Matrix4 worldFromCanvas{1};  // the canvas point (x, y) lies at worldFromCanvas × (x, y, 0, 1)
  int layer = 0;               // 0–31, matched against cameras' culling masks
};

// A run of triangles that share a texture and a clip rectangle.
struct UiDrawRange {
  std::shared_ptr<const Texture> texture;  // none samples as white
  std::optional<ScreenRect> clip;          // pixels outside are not drawn
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
};

// A run of scene triangles that share a texture and a layer.
struct UiWorldRange {
  std::shared_ptr<const Texture> texture;  // none samples as white
  int layer = 0;
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
};

class UiBatch {
 public:
  void AddQuad(const UiQuad& quad);
  void AddText(const Font& font, const UiText& text);
  // Clips everything added after this (none: no clipping), e.g. a scrolling list.
  // Screen UI only: the scene's UI is not clipped.
  void SetClip(std::optional<ScreenRect> clip) { clip_ = clip; }
  // Puts everything added after this on `plane` in the scene, its rects and text sizes
  // in canvas units (none: back on the screen, in pixels).
  void SetWorldPlane(std::optional<UiWorldPlane> plane) { plane_ = plane; }
  // Adds everything `other` holds after what this batch holds, each range keeping its
  // own texture and clip (another layer's batch, e.g. the immediate-mode GUI's).
  void Append(const UiBatch& other);
  void Clear();

  // The screen UI.
  const std::vector<UiVertex>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  const std::vector<UiDrawRange>& ranges() const { return ranges_; }
  // The UI in the scene.
  const std::vector<UiWorldVertex>& worldVertices() const { return worldVertices_; }
  const std::vector<std::uint32_t>& worldIndices() const { return worldIndices_; }
  const std::vector<UiWorldRange>& worldRanges() const { return worldRanges_; }
  // Nothing to draw, on the screen or in the scene.
  bool empty() const { return indices_.empty() && worldIndices_.empty(); }

 private:
  // Moves the pending triangles to the screen UI or, with a plane set, into the scene,
  // starting a new range unless the last one draws the same way.
  void Commit(const std::shared_ptr<const Texture>& texture);
  void CommitToScreen(const std::shared_ptr<const Texture>& texture);
  void CommitToWorld(const std::shared_ptr<const Texture>& texture, const UiWorldPlane& plane);

  std::vector<UiVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<UiDrawRange> ranges_;
  std::optional<ScreenRect> clip_;
  std::vector<UiWorldVertex> worldVertices_;
  std::vector<std::uint32_t> worldIndices_;
  std::vector<UiWorldRange> worldRanges_;
  std::optional<UiWorldPlane> plane_;
  // One quad's or text's triangles before they are committed, indices from 0; kept to
  // reuse their memory.
  std::vector<UiVertex> pendingVertices_;
  std::vector<std::uint32_t> pendingIndices_;
};

}  // namespace nf
