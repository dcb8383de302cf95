// Where the game's data lives: the first folder holding build.json among the one next
// to the binary, the source tree the binary was built from, and ./assets; and the running
// binary's own path.
#pragma once

#include <filesystem>
#include <optional>

namespace nf {

std::optional<std::filesystem::path> FindAssetDirectory(const std::filesystem::path& executable);
// The running binary (empty where the system does not say).
std::filesystem::path ExecutablePath();

}  // namespace nf
