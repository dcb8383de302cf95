// Where the game's data lives (the folder holding build.json). `--data DIR` names it
// outright; otherwise the first of: a folder "assets" beside the binary (a build tree,
// whose CMake links build/<preset>/assets to the source tree's, or an unpacked copy),
// then ../share/nightfort from the binary's folder (an installed prefix: P/bin/nightfort
// and P/share/nightfort). When none holds build.json the error names every place looked in.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "engine/core/status.h"

namespace nf {

// The folders looked in, in order, for a binary at `executable` and an optional --data.
std::vector<std::filesystem::path> AssetDirectoryCandidates(const std::filesystem::path& executable,
                                                            const std::optional<std::filesystem::path>& dataOption);

Result<std::filesystem::path> FindAssetDirectory(const std::filesystem::path& executable,
                                                 const std::optional<std::filesystem::path>& dataOption);

}  // namespace nf
