// Textures generated from small recipes in data, so levels read as stone, wood, earth and
// foliage without shipped art: {"recipe": "noise" | "bricks" | "planks" | "bark" | "books" | "fog" |
// "arrow" | "sky", "size": ..., "seed": ..., colours, ...}. The same recipe and seed give the same
// pixels in every run (integer hashing, no global random state). Scene and material
// loading call this; it needs no GL.
#pragma once

#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/status.h"
#include "engine/render/texture.h"

namespace nf {

inline constexpr int kMinTextureSize = 4;
inline constexpr int kMaxTextureSize = 2048;

// Builds the texture a recipe describes (fields and defaults at the end of this header).
// `where` names the file or object for error messages; an unknown recipe, a field of
// the wrong type or range, or a field the recipe does not have is an error naming it.
// A texture larger than `sizeLimit` pixels a side is made at that size (the recipe is
// still checked in full): a world that draws nothing needs no detail.
Result<Texture> GenerateTexture(const nlohmann::json& recipe, std::string_view where,
                                int sizeLimit = kMaxTextureSize);

}  // namespace nf

// Recipes and their fields. Colours are [r, g, b] or [r, g, b, a] with values 0–1, or
// "#rrggbb" / "#rrggbbaa". Every recipe takes "size" (pixels per side, 4–2048, default
// 128; 256 for "sky", 64 for "arrow") and, but "arrow", "seed" (any integer, default 1).
//
//   noise   tileable fractal value noise between "color" (dark) and "color2" (light);
//           "scale" noise cells across (1–64, 8), "octaves" (1–8, 4). Earth, stone,
//           moss, foliage.
//   bricks  staggered courses: "color", "color2" (per-brick variation), "mortar",
//           "rows" (1–64, 8), "columns" (1–64, 4), "mortarWidth" (fraction of a brick's
//           height, 0–0.5, 0.08), "scale" grain cells (1–64, 16).
//   planks  horizontal boards with grain: "color" (light), "color2" (dark grain), "gap",
//           "planks" boards across the height (1–32, 4), "grain" streaks (1–128, 24).
//   bark    vertical ridges: "color" (ridge), "color2" (furrow), "ridges" (1–64, 10).
//   books   shelves of book spines: "shelves" rows (1–16, 4) each on a "color" board, "books"
//           spines across (2–128, 24) of uneven width and height in "spine", "spine2" and
//           "spine3" with "band" bands, the "back" wall showing above them.
//   fog     a soft round puff fading to transparent at its edge, for fog particles:
//           "color", "scale" noise cells (1–32, 4). Clamped, not tiled.
//   arrow   a solid triangle pointing up (to the top of the image) on transparency, for
//           direction markers: "color" (white, so an Image's colour tints it). Clamped,
//           not tiled.
//   sky     a cube map of a gradient sky: "top", "horizon", "bottom", "stars" fraction
//           of sky pixels that hold a star (0–0.05, 0.002), "starColor", and an optional
//           moon: "moon" direction [x, y, z] towards it, "moonColor", "moonSize" degrees
//           across (0.5–30, 4).
