// Asset paths as scene and material files name them: relative, forward-slash parts
// under assets/, with no "." or ".." part, so data cannot reach outside the asset
// folder. Every asset reference in data (materials, textures, clips, controllers) is
// checked with this.
#pragma once

#include <string_view>

#include "engine/core/status.h"

namespace nf {

// Ok for "materials/stone.json"; an error naming `path` and what was expected
// ("a material path such as …", with `example`) for an absolute path, "..", "." or
// an empty part.
Status CheckAssetPath(std::string_view path, std::string_view what, std::string_view example);

}  // namespace nf
