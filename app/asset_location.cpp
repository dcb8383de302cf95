#include "app/asset_location.h"

#include <vector>

namespace nf {

std::optional<std::filesystem::path> FindAssetDirectory(const std::filesystem::path& executable) {
  std::vector<std::filesystem::path> candidates;
  if (!executable.empty()) candidates.push_back(executable.parent_path() / "assets");
  candidates.emplace_back(NIGHTFORT_ASSET_DIR);
  candidates.push_back(std::filesystem::current_path() / "assets");
  for (const auto& candidate : candidates) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate / "build.json", ec)) return candidate;
  }
  return std::nullopt;
}

std::filesystem::path ExecutablePath() {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec);
}

}  // namespace nf
