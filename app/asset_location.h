// Where the game's data lives: the first folder holding build.json among the one next
// to the binary, the source tree the binary was built from, and ./assets.
#pragma once

#include <filesystem>
#include <optional>

namespace nf {

std::optional<std::filesystem::path> FindAssetDirectory(const std::filesystem::path& executable);

}  // namespace nf
