// The screen UI of one frame as triangles: coloured or textured quads (rotated, filled
// horizontally, vertically or radially) and text, in screen pixels from the top left,
// drawn in the order added over the 3D scene. The UI layer fills it each frame; building
// it needs no GL, so headless runs and tests can inspect what would be drawn.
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

// A run of triangles that share a texture and a clip rectangle.
struct UiDrawRange {
  std::shared_ptr<const Texture> texture;  // none samples as white
  std::optional<ScreenRect> clip;          // pixels outside are not drawn
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
};

class UiBatch {
 public:
  void AddQuad(const UiQuad& quad);
  void AddText(const Font& font, const UiText& text);
  // Clips everything added after this (none: no clipping), e.g. a scrolling list.
  void SetClip(std::optional<ScreenRect> clip) { clip_ = clip; }
  // Adds everything `other` holds after what this batch holds, each range keeping its
  // own texture and clip (another layer's batch, e.g. the immediate-mode GUI's).
  void Append(const UiBatch& other);
  void Clear();

  const std::vector<UiVertex>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  const std::vector<UiDrawRange>& ranges() const { return ranges_; }
  bool empty() const { return indices_.empty(); }

 private:
  // Starts a new range unless the last one has the same texture and clip.
  void Use(const std::shared_ptr<const Texture>& texture);
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);

  std::vector<UiVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<UiDrawRange> ranges_;
  std::optional<ScreenRect> clip_;
};

}  // namespace nf
